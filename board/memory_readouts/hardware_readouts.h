// The live value beside an overclocking question: a memory timing or
// termination as the controller runs it, or a rail's voltage. The item
// lists ask which questions have one; the setup nodes then ask for its
// text. Questions are named by their prompt string id.
#pragma once

#include "platform/uefi/types.h"

// The readout types of FormatHardwareReadoutValue.
enum class ReadoutType : UINT8 {
  Channel0 = 0,
  Channel1 = 1,
  Blank2 = 2,
  Blank3 = 3,
  ZeroCount = 4,
  Voltage = 255,
};

// The kinds IsHardwareReadoutItem reports.
enum class ReadoutKind : UINT8 { Memory = 1, Voltage = 255 };

// TRUE with *kind set when the question shows a readout for the processor
// fitted; refreshes which memory channels are populated.
bool IsHardwareReadoutItem(UINT16 promptId, UINT8 *kind);
// Replaces *text (freed when set) with a new 81-character pool text.
void FormatHardwareReadoutValue(UINT16 promptId, UINT8 type, CHAR16 **text);
