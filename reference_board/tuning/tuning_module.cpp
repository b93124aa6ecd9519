// The board's tuning module: the tuning protocol over the setup engine's
// cached "Setup". Each tuning applied is appended to "TuningApplied" as
// its scenario and cooler bytes and told on the debug port, so that the
// tuning done can be checked after the reset that follows it.
#include <span>

#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/setup_interface.h"
#include "platform/uefi/protocols/tuning.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/tuning/tuning_estimate.h"

namespace board {
namespace {

constexpr EFI_GUID kPlatformSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr CHAR16 kPlatformSetupName[] = u"Setup";
// {5B1E0A62-3F4C-4D7A-9E21-6C8B0D4F7A13}: the board's record of tunings.
constexpr EFI_GUID kTuningRecordGuid = {0x5B1E0A62, 0x3F4C, 0x4D7A, {0x9E, 0x21, 0x6C, 0x8B, 0x0D, 0x4F, 0x7A, 0x13}};
constexpr CHAR16 kTuningRecordName[] = u"TuningApplied";
constexpr UINT32 kRecordAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
// Enough for every tuning a test asks for; older ones give way.
constexpr UINTN kRecordBytes = 64;

struct Answers {
  UINT8 Scenario = 0;
  UINT8 Cooler = 0;
  bool Found = false;
};

Answers CachedAnswers() {
  void *found = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, &found)) || found == nullptr) return {};
  auto *setup = static_cast<SetupInterfaceProtocol *>(found);
  UINT8 *bytes = nullptr;
  UINT64 size = 0;
  if (setup->FindVariableByName == nullptr ||
      EFI_ERROR(setup->FindVariableByName(kPlatformSetupName, &kPlatformSetupGuid, &bytes, &size)) ||
      bytes == nullptr || size <= kTuningCoolerOffset)
    return {};
  return {bytes[kTuningScenarioOffset], bytes[kTuningCoolerOffset], true};
}

UINT8 EFIAPI Estimate(UINT8 target) {
  const Answers answers = CachedAnswers();
  return EstimateTuningGain(static_cast<TuningTarget>(target), answers.Scenario, answers.Cooler);
}

EFI_STATUS AppendRecord(const Answers &answers) {
  UINT8 record[kRecordBytes] = {};
  UINTN size = sizeof(record);
  if (EFI_ERROR(gRT->GetVariable(kTuningRecordName, &kTuningRecordGuid, nullptr, &size, record))) size = 0;
  if (size + 2 > sizeof(record)) {
    for (UINTN i = 2; i < size; ++i) record[i - 2] = record[i];
    size -= 2;
  }
  record[size] = answers.Scenario;
  record[size + 1] = answers.Cooler;
  return gRT->SetVariable(kTuningRecordName, &kTuningRecordGuid, kRecordAttributes, size + 2, record);
}

void EFIAPI Apply() {
  const Answers answers = CachedAnswers();
  CHAR8 line[96];
  if (!answers.Found) {
    WriteDebugLine("Board: tuning asked without the setup's values");
    return;
  }
  const EFI_STATUS status = AppendRecord(answers);
  AsciiSPrint(line, sizeof(line), "Board: tuning applied for scenario %d, cooler %d: %r", answers.Scenario,
              answers.Cooler, status);
  WriteDebugLine(line);
}

TuningProtocol gTuning = {Estimate, Apply};

}  // namespace
}  // namespace board

// Image entry: installs the tuning protocol on a new handle.
EFI_STATUS EFIAPI TuningModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE *) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      gBS->InstallProtocolInterface(&handle, &gTuningProtocolGuid, EFI_NATIVE_INTERFACE, &board::gTuning);
  CHAR8 line[64];
  AsciiSPrint(line, sizeof(line), "Board: tuning protocol installed: %r", status);
  board::WriteDebugLine(line);
  return status;
}
