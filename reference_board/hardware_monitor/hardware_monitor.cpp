// The board's hardware monitor as the virtual machine can carry it: the
// sensors of a desktop board at rest, whose readings drift within their
// plausible ranges, and headers with nothing connected that read 0.
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"
#include "platform/uefi/protocols/fan_control.h"
#include "reference_board/common/debug_port.h"
#include "reference_board/common/drifting_reading.h"

namespace board {
namespace {

struct Sensor {
  UINT16 Code = 0;
  DriftingReading Reading = {0, 0, 0, 1};
};

// Tenths of a degree Celsius.
Sensor gTemperatures[] = {
    {792, {423, 60, 8, 792}},  // processor
    {798, {335, 20, 3, 798}},  // board
};
// Millivolts.
Sensor gVoltages[] = {
    {817, {1250, 40, 6, 817}},    // processor core
    {818, {3328, 24, 4, 818}},    // 3.3 V rail
    {819, {5040, 40, 6, 819}},    // 5 V rail
    {820, {12096, 96, 12, 820}},  // 12 V rail
};
// RPM; the other headers and both flow sensors have nothing connected.
Sensor gFans[] = {
    {799, {1460, 80, 15, 799}},  // processor fan
    {800, {985, 45, 10, 800}},   // first chassis fan
    {803, {2420, 60, 12, 803}},  // water pump header
};
DriftingReading gMemoryVoltage = {1206, 6, 2, 0x6895};

template <UINTN N>
INT32 Read(Sensor (&sensors)[N], UINT16 code) {
  for (Sensor &sensor : sensors)
    if (sensor.Code == code) return sensor.Reading.Next();
  return 0;
}

INT32 EFIAPI ReadTemperature(UINT16 sensor) { return Read(gTemperatures, sensor); }
INT32 EFIAPI ReadVoltage(UINT16 sensor) { return Read(gVoltages, sensor); }
// Fans on the fan controller's headers turn as its curves drive them; its
// tachometers (bank 1, two bytes a channel) give their speed.
struct TachometerSensor {
  UINT16 Code = 0;
  UINT8 Channel = 0;
};
constexpr TachometerSensor kTachometers[] = {{799, 1}, {800, 2}, {801, 3}, {802, 4}, {803, 6}};
constexpr UINT8 kTachometerBank = 1;

INT32 EFIAPI ReadFanSpeed(UINT16 sensor) {
  FanControllerAccessProtocol *controller = nullptr;
  if (!EFI_ERROR(
          gBS->LocateProtocol(&gFanControllerAccessProtocolGuid, nullptr, reinterpret_cast<void **>(&controller))))
    for (const TachometerSensor &tachometer : kTachometers) {
      if (tachometer.Code != sensor) continue;
      const auto reg = static_cast<UINT8>(2 * (tachometer.Channel - 1));
      UINT8 low = 0, high = 0;
      controller->Read(kTachometerBank, reg, &low);
      controller->Read(kTachometerBank, static_cast<UINT8>(reg + 1), &high);
      return static_cast<INT32>(low | high << 8);
    }
  return Read(gFans, sensor);
}

EFI_STATUS EFIAPI ReadMemoryVoltage(UINT64 *millivolts) {
  if (millivolts == nullptr) return EFI_INVALID_PARAMETER;
  *millivolts = static_cast<UINT64>(gMemoryVoltage.Next());
  return EFI_SUCCESS;
}

HARDWARE_MONITOR_PROTOCOL gMonitor = {ReadTemperature, ReadVoltage, ReadFanSpeed};
VOLTAGE_READOUT_PROTOCOL gMemoryVoltageReadout = {ReadMemoryVoltage};

}  // namespace
}  // namespace board

// Image entry: installs the monitor and the memory voltage readout on a
// new handle.
EFI_STATUS EFIAPI HardwareMonitorEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(&handle, &gHardwareMonitorProtocolGuid,
                                                                   &board::gMonitor, &gMemoryVoltageReadoutProtocolGuid,
                                                                   &board::gMemoryVoltageReadout, nullptr);
  CHAR8 line[64];
  AsciiSPrint(line, sizeof(line), "Board: hardware monitor installed: %r", status);
  board::WriteDebugLine(line);
  return status;
}
