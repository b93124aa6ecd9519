// The board's fan controller module: the controller's register access for
// the setup, the board's fan defaults written on the first start, and the
// fan measurement the setup can ask for.
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/fan_control.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/drifting_reading.h"
#include "reference_board/fan_controller/fan_chip.h"
#include "reference_board/fan_controller/fan_defaults.h"

namespace board {
namespace {

constexpr UINT32 kVariableAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// Bank 1 holds each channel's tachometer: RPM, low byte first, two bytes
// a channel from register 0.
constexpr UINT8 kTachometerBank = 1;
// Above the lowest duty the measurement reports, so that a fan started
// at the minimum does not stall.
constexpr UINT8 kStallMargin = 4;

FanChip gChip;
// The temperature the controller's curves follow (degrees Celsius).
DriftingReading gTemperature = {44, 4, 1, 0x7A11};
DriftingReading gCountJitter = {0, 15, 5, 0x7A12};
EFI_EVENT gOptimizeRequest = nullptr;
void *gOptimizeRegistration = nullptr;

// Reading a low byte counts the channel's speed; its high byte reads the
// same count.
UINT32 gCounted[kFanChannels] = {};

UINT8 Tachometer(UINT8 reg) {
  const UINT8 channel = static_cast<UINT8>(reg / 2 + 1);
  UINT32 &counted = gCounted[channel - 1];
  if (reg % 2 == 0) {
    counted = gChip.Speed(channel, gTemperature.Next());
    // A count wanders by a few revolutions from one reading to the next.
    if (counted != 0) counted = static_cast<UINT32>(static_cast<INT32>(counted) + gCountJitter.Next());
  }
  return static_cast<UINT8>(reg % 2 == 0 ? counted : counted >> 8);
}

EFI_STATUS EFIAPI ReadRegister(UINT8 bank, UINT8 reg, UINT8 *value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  if (bank == kTachometerBank) {
    *value = reg < 2 * kFanChannels ? Tachometer(reg) : 0;
    return EFI_SUCCESS;
  }
  return gChip.Read(bank, reg, value) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI WriteRegister(UINT8 bank, UINT8 reg, UINT8 value) {
  if (bank == kTachometerBank) return EFI_WRITE_PROTECTED;
  return gChip.Write(bank, reg, value) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

FanControllerAccessProtocol gAccess = {{}, ReadRegister, WriteRegister};

void WriteWhenMissing(const CHAR16 *name, const EFI_GUID &guid, std::span<const UINT8> bytes) {
  UINTN size = 0;
  if (gRT->GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_NOT_FOUND) return;
  gRT->SetVariable(name, &guid, kVariableAttributes, bytes.size(), bytes.data());
}

// Each fan's lowest working duty, as a sweep of the duty would find it.
EFI_STATUS StoreMeasurements() {
  UINT8 percent[kFanCalibrationBytes] = {};
  for (UINTN k = 0; k < kFanHeaders; ++k) {
    const UINT8 stall = gChip.StallPercent(kFanHeaderChannels[k]);
    percent[k] = static_cast<UINT8>(stall + kStallMargin);
  }
  return gRT->SetVariable(kFanCalibrationVariable, &kFanCalibrationVariableGuid, kVariableAttributes, sizeof(percent),
                          percent);
}

void EFIAPI OnOptimizeRequest(EFI_EVENT, void *) {
  const EFI_STATUS status = StoreMeasurements();
  CHAR8 line[64];
  AsciiSPrint(line, sizeof(line), "Board: fans measured: %r", status);
  WriteDebugLine(line);
}

}  // namespace
}  // namespace board

using namespace board;

// Image entry: the defaults first, so that the setup reads them; then the
// controller's access and the listener for the measurement request.
EFI_STATUS EFIAPI FanControllerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  WriteWhenMissing(kFanDefaultsVariable, kFanVariablesGuid, DefaultFanCurves());
  WriteWhenMissing(kFanSettingsVariable, kFanVariablesGuid, DefaultFanSettings());
  WriteWhenMissing(kFanHeaderFeaturesVariable, kFanVariablesGuid, DefaultHeaderFeatures());
  UINTN size = 0;
  if (gRT->GetVariable(kFanCalibrationVariable, &kFanCalibrationVariableGuid, nullptr, &size, nullptr) == EFI_NOT_FOUND)
    StoreMeasurements();

  EFI_HANDLE handle = nullptr;
  EFI_STATUS status =
      gBS->InstallProtocolInterface(&handle, &gFanControllerAccessProtocolGuid, EFI_NATIVE_INTERFACE, &gAccess);
  if (!EFI_ERROR(status))
    status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnOptimizeRequest, nullptr, &gOptimizeRequest);
  if (!EFI_ERROR(status))
    status = gBS->RegisterProtocolNotify(&gFanOptimizeRequestProtocolGuid, gOptimizeRequest, &gOptimizeRegistration);
  CHAR8 line[64];
  AsciiSPrint(line, sizeof(line), "Board: fan controller installed: %r", status);
  WriteDebugLine(line);
  return status;
}
