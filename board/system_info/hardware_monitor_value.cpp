#include "board/system_info/fan_readings.h"
#include "board/system_info/system_info.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"

namespace {

// The core ratio that CoreRatio last read: CpuFrequency multiplies by it,
// so that the frequency follows the ratio the page shows.
UINT64 gCachedCoreRatio = 0;

// The base clock in units of 100 Hz times the ratio in hundredths is in
// hertz.
constexpr UINT64 kHertzPerMegahertz = 1000000;
constexpr INT32 kTenthsPerDegree = 10;

enum class Sensor : UINT16 {
  CpuTemperature = 792,
  BoardTemperature = 798,
  CoreVoltage = 817,
  Rail3V3 = 818,
  Rail5V = 819,
  Rail12V = 820,
};

template <typename T>
const T *Locate(const EFI_GUID &guid) {
  void *found = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &found))) return nullptr;
  return static_cast<const T *>(found);
}

const CPU_INFO_DATA_PROTOCOL *CpuData() { return Locate<CPU_INFO_DATA_PROTOCOL>(gCpuInfoDataProtocolGuid); }

UINT64 SignExtended(INT32 reading) { return static_cast<UINT64>(static_cast<INT64>(reading)); }

UINT64 Temperature(Sensor sensor) {
  const auto *monitor = Locate<HARDWARE_MONITOR_PROTOCOL>(gHardwareMonitorProtocolGuid);
  if (monitor == nullptr) return 0;
  return SignExtended(monitor->ReadTemperature(static_cast<UINT16>(sensor)) / kTenthsPerDegree);
}

UINT64 Voltage(Sensor sensor) {
  const auto *monitor = Locate<HARDWARE_MONITOR_PROTOCOL>(gHardwareMonitorProtocolGuid);
  return monitor != nullptr ? SignExtended(monitor->ReadVoltage(static_cast<UINT16>(sensor))) : 0;
}

UINT64 FanSpeed(UINT16 sensor) {
  const auto *monitor = Locate<HARDWARE_MONITOR_PROTOCOL>(gHardwareMonitorProtocolGuid);
  return monitor != nullptr ? SignExtended(monitor->ReadFanSpeed(sensor)) : 0;
}

}  // namespace

EFI_STATUS GetHardwareMonitorValue(UINT32 item, UINT64 *value) {
  if (value == nullptr) return EFI_SUCCESS;
  const UINT32 firstFan = static_cast<UINT32>(MonitorItem::FirstFan);
  if (item >= firstFan && item <= static_cast<UINT32>(MonitorItem::LastFan)) {
    *value = FanSpeed(kFanReadings[item - firstFan].Sensor);
    return EFI_SUCCESS;
  }
  switch (static_cast<MonitorItem>(item)) {
    case MonitorItem::CpuFrequency: {
      if (gCachedCoreRatio == 0) break;
      const CPU_INFO_DATA_PROTOCOL *data = CpuData();
      *value = data != nullptr ? data->BaseClock * gCachedCoreRatio / kHertzPerMegahertz : 0;
      break;
    }
    case MonitorItem::BaseClock: {
      const CPU_INFO_DATA_PROTOCOL *data = CpuData();
      *value = data != nullptr ? data->BaseClock : 0;
      break;
    }
    case MonitorItem::CoreRatio: {
      const CPU_INFO_DATA_PROTOCOL *data = CpuData();
      *value = data != nullptr ? data->CoreRatio : 0;
      if (data != nullptr) gCachedCoreRatio = data->CoreRatio;
      break;
    }
    case MonitorItem::CoreVoltage:
      *value = Voltage(Sensor::CoreVoltage);
      break;
    case MonitorItem::CpuTemperature:
      *value = Temperature(Sensor::CpuTemperature);
      break;
    case MonitorItem::BoardTemperature:
      *value = Temperature(Sensor::BoardTemperature);
      break;
    case MonitorItem::MemoryClock: {
      const CPU_INFO_DATA_PROTOCOL *data = CpuData();
      *value = data != nullptr ? data->MemoryClock : 0;
      break;
    }
    case MonitorItem::MemoryVoltage: {
      const auto *readout = Locate<VOLTAGE_READOUT_PROTOCOL>(gMemoryVoltageReadoutProtocolGuid);
      if (readout == nullptr)
        *value = 0;
      else
        readout->Read(value);
      break;
    }
    case MonitorItem::MemorySize: {
      const CPU_INFO_DATA_PROTOCOL *data = CpuData();
      *value = data != nullptr ? data->MemorySize : 0;
      break;
    }
    case MonitorItem::Rail12V:
      *value = Voltage(Sensor::Rail12V);
      break;
    case MonitorItem::Rail5V:
      *value = Voltage(Sensor::Rail5V);
      break;
    case MonitorItem::Rail3V3:
      *value = Voltage(Sensor::Rail3V3);
      break;
    default:
      *value = 0;
      break;
  }
  return EFI_SUCCESS;
}
