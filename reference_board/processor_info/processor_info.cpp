// The board's processor and memory information as the virtual machine can
// carry it: the clocks the platform set up, which drift a little as a live
// base clock and boost ratio do, the processor's own name, and two memory
// modules in the board's four slots.
#include "platform/hardware.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/drifting_reading.h"

namespace board {
namespace {

constexpr UINT32 kMemoryClockMhz = 1600;
constexpr UINT32 kMemorySizeMb = 16384;
// The clocks move once a second.
constexpr UINT64 kDriftPeriod = 10000000;  // 100 ns units

CPU_INFO_DATA_PROTOCOL gCpuData = {0, 1000000, 3600, kMemoryClockMhz, kMemorySizeMb};
DriftingReading gBaseClock = {1000000, 300, 60, 0xB0C1};
// The ratio moves in steps of 0.25.
DriftingReading gRatioSteps = {144, 8, 1, 0x3600};
constexpr UINT32 kRatioPerStep = 25;
EFI_EVENT gDriftTimer = nullptr;

void EFIAPI Drift(EFI_EVENT, void *) {
  gCpuData.BaseClock = static_cast<UINT32>(gBaseClock.Next());
  gCpuData.CoreRatio = static_cast<UINT32>(gRatioSteps.Next()) * kRatioPerStep;
}

// The processor's brand string (CPUID leaves 0x80000002-4), or a name of
// the board's own when the processor reports none.
constexpr UINT32 kMaxExtendedLeaf = 0x80000000;
constexpr UINT32 kBrandLeaf = 0x80000002;
constexpr UINTN kBrandLeaves = 3;
constexpr CHAR8 kFallbackName[] = "Virtual Desktop Processor";
CHAR8 gName[kBrandLeaves * 16 + 1] = {};
PROCESSOR_NAME_RECORD gNameRecord = {};

void ReadBrandString() {
  UINTN length = 0;
  if (Cpuid(kMaxExtendedLeaf).Eax >= kBrandLeaf + kBrandLeaves - 1) {
    for (UINT32 leaf = 0; leaf < kBrandLeaves; ++leaf) {
      const CpuidResult r = Cpuid(kBrandLeaf + leaf);
      const UINT32 words[] = {r.Eax, r.Ebx, r.Ecx, r.Edx};
      for (UINT32 word : words)
        for (int byte = 0; byte < 4; ++byte) gName[length++] = static_cast<CHAR8>(word >> (8 * byte));
    }
  }
  gName[length] = 0;
  // Brand strings are padded with blanks on either side.
  UINTN start = 0;
  while (gName[start] == ' ') ++start;
  UINTN end = start;
  while (gName[end] != 0) ++end;
  while (end > start && gName[end - 1] == ' ') --end;
  if (end == start) {
    for (UINTN i = 0; i < sizeof(kFallbackName); ++i) gName[i] = kFallbackName[i];
    return;
  }
  for (UINTN i = 0; i < end - start; ++i) gName[i] = gName[start + i];
  gName[end - start] = 0;
}

EFI_STATUS EFIAPI GetNameRecord(PROCESSOR_NAME_PROTOCOL *This, UINTN Index, const PROCESSOR_NAME_RECORD **Record) {
  if (Record == nullptr) return EFI_INVALID_PARAMETER;
  if (Index != 0) return EFI_NOT_FOUND;
  gNameRecord.Name = gName;
  *Record = &gNameRecord;
  return EFI_SUCCESS;
}
PROCESSOR_NAME_PROTOCOL gNames = {GetNameRecord};

// Slots A1 and B1 hold a module each; A2 and B2 are empty.
constexpr UINT8 kSlotCount = 4;
constexpr CHAR16 kModuleName[] = u"DDR4 UDIMM";
constexpr UINT64 kModuleSizeMb = kMemorySizeMb / 2;
constexpr UINT64 kModuleSpeedMhz = UINT64{2} * kMemoryClockMhz;  // two transfers a clock

EFI_STATUS EFIAPI GetModule(UINT8 Dimm, MEMORY_MODULE_RECORD *Record) {
  if (Record == nullptr) return EFI_INVALID_PARAMETER;
  if (Dimm >= kSlotCount || Dimm % 2 != 0) return EFI_NOT_FOUND;
  *Record = {};
  for (UINTN i = 0; i < sizeof(kModuleName) / sizeof(CHAR16); ++i) Record->Name[i] = kModuleName[i];
  Record->SizeMb = kModuleSizeMb;
  Record->SpeedMhz = kModuleSpeedMhz;
  return EFI_SUCCESS;
}
MEMORY_INFO_PROTOCOL gMemory = {GetModule};

}  // namespace
}  // namespace board

// Image entry: starts the clocks' drift and installs the three protocols
// on a new handle.
EFI_STATUS EFIAPI ProcessorInfoEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  board::ReadBrandString();
  EFI_STATUS status =
      gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, board::Drift, nullptr, &board::gDriftTimer);
  if (EFI_ERROR(status)) return status;
  status = gBS->SetTimer(board::gDriftTimer, TimerPeriodic, board::kDriftPeriod);
  if (!EFI_ERROR(status)) {
    EFI_HANDLE handle = nullptr;
    status = gBS->InstallMultipleProtocolInterfaces(&handle, &gCpuInfoDataProtocolGuid, &board::gCpuData,
                                                    &gProcessorNameProtocolGuid, &board::gNames,
                                                    &gMemoryInfoProtocolGuid, &board::gMemory, nullptr);
  }
  if (EFI_ERROR(status)) {
    gBS->CloseEvent(board::gDriftTimer);
    board::gDriftTimer = nullptr;
  }
  CHAR8 line[96];
  AsciiSPrint(line, sizeof(line), "Board: processor information for %a: %r", board::gName, status);
  board::WriteDebugLine(line);
  return status;
}
