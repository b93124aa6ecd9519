#include "board/memory_readouts/hardware_readouts.h"

#include "board/memory_readouts/memory_controller.h"
#include "board/memory_readouts/readout_tables.h"
#include "engine/core/post_cpu_info.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/voltage_readouts.h"

namespace {

using namespace memory_readouts;

constexpr UINTN kTextCharacters = 81;
constexpr UINT64 kMilliVoltsPerVolt = 1000;

// The board's processor-kind register: 1 keeps its DRAM controller on
// device 0x18, 2-4 on the system-management network.
enum class ProcessorKind : UINT8 { None = 0, DramController = 1, FirstSmn = 2, LastSmn = 4 };

struct ChannelFlags {
  bool Present[2] = {true, true};
};
ChannelFlags gChannels;

UINT8 ReadKind() {
  UINT8 kind = 0;
  if (EFI_ERROR(ReadBoardControllerRegister(&kind, nullptr))) return 0;
  return kind;
}

bool IsKind1(UINT8 kind) { return kind == static_cast<UINT8>(ProcessorKind::DramController); }
bool IsSmnKind(UINT8 kind) {
  return kind >= static_cast<UINT8>(ProcessorKind::FirstSmn) && kind <= static_cast<UINT8>(ProcessorKind::LastSmn);
}

void RefreshChannels(UINT8 kind) {
  for (MemoryChannel channel : {MemoryChannel::Channel0, MemoryChannel::Channel1}) {
    bool &present = gChannels.Present[static_cast<UINT8>(channel)];
    if (IsKind1(kind)) present = Kind1ChannelPresent(channel);
    if (IsSmnKind(kind)) present = SmnChannelPresent(channel);
  }
}

template <typename Row>
const Row *Find(std::span<const Row> rows, UINT16 promptId) {
  const Row *found = nullptr;
  for (const Row &row : rows)
    if (row.PromptId == promptId) found = &row;  // the last row wins
  return found;
}

bool HasMemoryReadout(UINT8 kind, UINT16 promptId) {
  if (IsKind1(kind)) return Find(Kind1Timings(), promptId) != nullptr || Find(Kind1Terminations(), promptId) != nullptr;
  if (IsSmnKind(kind)) return Find(SmnTimings(), promptId) != nullptr;
  return false;
}

void PrintNumber(CHAR16 *text, UINT32 value) { UnicodeSPrint(text, kTextCharacters, u"%5d", value); }

void FormatKind1(UINT16 promptId, MemoryChannel channel, CHAR16 *text) {
  if (const Kind1TimingRow *row = Find(Kind1Timings(), promptId)) {
    const UINT32 value = ReadDramControllerRegister(channel, row->Register);
    const BitField field =
        channel == MemoryChannel::Channel1 && row->HasChannel1Field ? row->Channel1Field : row->Field;
    PrintNumber(text, field.From(value) + row->Bias);
    return;
  }
  if (const TerminationRow *row = Find(Kind1Terminations(), promptId)) {
    const std::optional<UINT32> data = ReadDramAdditionalData(channel, row->Index);
    if (!data) return;
    StrCpyS(text, kTextCharacters, TerminationText(row->Scale, row->Field.From(*data)));
  }
}

void FormatSmnKind(UINT16 promptId, MemoryChannel channel, CHAR16 *text) {
  const SmnTimingRow *row = Find(SmnTimings(), promptId);
  if (row == nullptr) return;
  PrintNumber(text, row->Field.From(ReadChannelControllerRegister(channel, row->Offset)));
}

void FormatChannel(UINT16 promptId, MemoryChannel channel, CHAR16 *text) {
  if (!gChannels.Present[static_cast<UINT8>(channel)]) return;
  const UINT8 kind = ReadKind();
  if (IsKind1(kind)) FormatKind1(promptId, channel, text);
  if (IsSmnKind(kind)) FormatSmnKind(promptId, channel, text);
}

UINT64 ReadMilliVolts(UINT16 promptId) {
  const VoltageRow *row = Find(VoltageReadouts(), promptId);
  if (row == nullptr) return 0;
  VOLTAGE_READOUT_PROTOCOL *readout = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(row->Protocol, nullptr, reinterpret_cast<void **>(&readout))) ||
      readout == nullptr || readout->Read == nullptr)
    return 0;
  UINT64 millivolts = 0;
  if (EFI_ERROR(readout->Read(&millivolts))) return 0;
  return millivolts;
}

void FormatVoltage(UINT16 promptId, CHAR16 *text) {
  const UINT64 millivolts = ReadMilliVolts(promptId);
  const UINT64 volts = millivolts / kMilliVoltsPerVolt;
  const UINT64 fraction = millivolts % kMilliVoltsPerVolt;
  if (fraction < 10)
    UnicodeSPrint(text, kTextCharacters, u"%ld.00%ldV", volts, fraction);
  else if (fraction < 100)
    UnicodeSPrint(text, kTextCharacters, u"%ld.0%ldV", volts, fraction);
  else
    UnicodeSPrint(text, kTextCharacters, u"%ld.%ldV", volts, fraction);
}

}  // namespace

bool IsHardwareReadoutItem(UINT16 promptId, UINT8 *kind) {
  const UINT8 processor = ReadKind();
  RefreshChannels(processor);
  if (HasMemoryReadout(processor, promptId)) {
    if (kind != nullptr) *kind = static_cast<UINT8>(ReadoutKind::Memory);
    return true;
  }
  if (Find(VoltageReadouts(), promptId) != nullptr) {
    if (kind != nullptr) *kind = static_cast<UINT8>(ReadoutKind::Voltage);
    return true;
  }
  return false;
}

void FormatHardwareReadoutValue(UINT16 promptId, UINT8 type, CHAR16 **text) {
  if (text == nullptr) return;
  FreePoolAndNull(*text);
  *text = static_cast<CHAR16 *>(AllocateZeroPool(kTextCharacters * sizeof(CHAR16)));
  if (*text == nullptr) return;
  switch (static_cast<ReadoutType>(type)) {
    case ReadoutType::Channel0:
      FormatChannel(promptId, MemoryChannel::Channel0, *text);
      break;
    case ReadoutType::Channel1:
      FormatChannel(promptId, MemoryChannel::Channel1, *text);
      break;
    case ReadoutType::ZeroCount:
      UnicodeSPrint(*text, kTextCharacters, u"%3d", 0);
      break;
    case ReadoutType::Voltage:
      FormatVoltage(promptId, *text);
      break;
    default:
      break;
  }
}
