// Which overclocking questions show a live value and where it comes from:
// a register field of the memory controller per processor kind, an entry
// of the kind 1 controller's termination data, or a voltage readout
// protocol of the board. Rows are keyed by the question's prompt string.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace memory_readouts {

struct BitField {
  UINT8 Low = 0;
  UINT8 High = 0;  // inclusive
  constexpr UINT32 From(UINT32 value) const {
    const UINT32 width = High - Low + 1u;
    const UINT32 mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
    return (value >> Low) & mask;
  }
};

// A timing of the kind 1 DRAM controller. A row whose channel 1 field is
// given reads that field of the same register for channel 1.
struct Kind1TimingRow {
  UINT16 PromptId = 0;
  UINT16 Register = 0;
  BitField Field;
  BitField Channel1Field = {};
  bool HasChannel1Field = false;
  UINT8 Bias = 0;  // added to the field
};

// How a termination field maps to ohms.
enum class TerminationScale : UINT8 { Data, Address };

struct TerminationRow {
  UINT16 PromptId = 0;
  UINT32 Index = 0;  // of the controller's additional data
  BitField Field;
  TerminationScale Scale = TerminationScale::Data;
};

// A timing of the later kinds' controllers: an offset within the channel's
// controller on the system-management network.
struct SmnTimingRow {
  UINT16 PromptId = 0;
  UINT16 Offset = 0;
  BitField Field;
};

struct VoltageRow {
  UINT16 PromptId = 0;
  const EFI_GUID *Protocol = nullptr;
};

std::span<const Kind1TimingRow> Kind1Timings();
std::span<const TerminationRow> Kind1Terminations();
std::span<const SmnTimingRow> SmnTimings();
std::span<const VoltageRow> VoltageReadouts();

// The resistance text of a termination field: five characters, right
// aligned, "    0" for a value the scale does not know.
const CHAR16 *TerminationText(TerminationScale scale, UINT32 value);

}  // namespace memory_readouts
