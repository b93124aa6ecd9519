#include "board/system_info/fan_readings.h"
#include "board/system_info/system_info.h"
#include "engine/core/hook_defaults/platform_variables.h"
#include "engine/core/setup_interface_protocol.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/board_info.h"
#include "resources/build_settings.h"

namespace {

constexpr CHAR16 kFanSettingsName[] = u"Zephy";

// Normal ranges; a reading outside is highlighted.
constexpr INT64 kCoreVoltageMaxMv = 1700;
constexpr INT64 kCpuTemperatureHot = 75;
constexpr INT64 kBoardTemperatureHot = 60;
constexpr INT64 kMemoryVoltageMaxMv = 2000;
struct Range {
  INT64 Low = 0;
  INT64 High = 0;
};
constexpr Range kRail3V3 = {2970, 3630};
constexpr Range kRail5V = {4500, 5500};
constexpr Range kRail12V = {10800, 13200};

constexpr UINT64 kBaseClockFraction = 10000;  // 100 Hz units per MHz
constexpr UINT64 kRatioFraction = 100;
constexpr INT64 kMillivoltsPerVolt = 1000;
constexpr UINT64 kRpmPerLimitStep = 100;
// A flow sensor's pulses per minute, in litres: 1000 pulses are 24 L/M.
constexpr UINT64 kFlowLitresPerKilopulse = 24;
constexpr UINT64 kPulsesPerKilopulse = 1000;

constexpr CHAR16 kDegreeSign = u'\u00B0';

// A text of the panel: formats into the 81-character buffer, cut at its end.
class Text {
 public:
  explicit Text(CHAR16 *buffer) : buffer_(buffer) {}

  template <typename... Args>
  void Add(const CHAR16 *format, Args... args) {
    const UINTN used = Length();
    if (used + 1 >= kSystemInfoTextChars) return;
    UnicodeSPrint(buffer_ + used, kSystemInfoTextChars - used, format, args...);
  }

 private:
  UINTN Length() const {
    UINTN length = 0;
    while (length < kSystemInfoTextChars && buffer_[length] != 0) ++length;
    return length;
  }
  CHAR16 *buffer_ = nullptr;
};

INT64 Reading(MonitorItem item) {
  UINT64 value = 0;
  GetHardwareMonitorValue(static_cast<UINT32>(item), &value);
  return static_cast<INT64>(value);
}

// "%d.%0<digits>d" of a fixed-point value, with a zero fraction as ".0".
void AddFixedPoint(Text &text, UINT64 value, UINT64 scale, int digits, const CHAR16 *unit) {
  const UINT64 fraction = value % scale;
  if (fraction == 0)
    text.Add(u"%ld.0%s", static_cast<INT64>(value / scale), unit);
  else
    text.Add(u"%ld.%0*ld%s", static_cast<INT64>(value / scale), digits, static_cast<INT64>(fraction), unit);
}

void AddVolts(Text &text, INT64 millivolts, bool highlighted) {
  if (highlighted) text.Add(u"%s", kHighlightColour);
  const INT64 magnitude = millivolts < 0 ? -millivolts : millivolts;
  text.Add(u"%s%ld.%03ld V", millivolts < 0 ? u"-" : u"", magnitude / kMillivoltsPerVolt,
           magnitude % kMillivoltsPerVolt);
}

void AddDegrees(Text &text, INT64 degrees, bool highlighted) {
  if (highlighted) text.Add(u"%s", kHighlightColour);
  text.Add(u"%ld%cC", degrees, kDegreeSign);
}

bool Outside(INT64 value, Range range) { return value < range.Low || value > range.High; }

void AddProcessorName(Text &text) {
  PROCESSOR_NAME_PROTOCOL *names = nullptr;
  const PROCESSOR_NAME_RECORD *record = nullptr;
  if (!EFI_ERROR(gBS->LocateProtocol(&gProcessorNameProtocolGuid, nullptr, reinterpret_cast<void **>(&names))) &&
      names != nullptr && !EFI_ERROR(names->GetRecord(names, 0, &record)) && record != nullptr &&
      record->Name != nullptr) {
    text.Add(u"%a", record->Name);
    return;
  }
  text.Add(u" ");
}

// Threshold of a fan: (lower limit + 1) x 100 RPM, 0 for one without.
UINT64 FanThreshold(const FanReading &fan, const UINT8 *settings, UINT64 size) {
  if (!fan.HasLowerLimit || fan.LowerLimitOffset >= size) return 0;
  return (UINT64{settings[fan.LowerLimitOffset]} + 1) * kRpmPerLimitStep;
}

void AddFan(Text &text, SystemInfoItem item, const UINT8 *settings, UINT64 size, UINT64 *value) {
  const UINTN row = static_cast<UINTN>(item) - static_cast<UINTN>(SystemInfoItem::CpuFan);
  const UINT64 reading =
      static_cast<UINT64>(Reading(static_cast<MonitorItem>(row + static_cast<UINT32>(MonitorItem::FirstFan))));
  if (value != nullptr) *value = reading;
  if (reading == 0) {
    text.Add(u"%sN/A", kLabelColour);
    return;
  }
  if (reading <= FanThreshold(kFanReadings[row], settings, size)) text.Add(u"%s", kHighlightColour);
  if (item == SystemInfoItem::WaterFlow || item == SystemInfoItem::WaterFlow2)
    text.Add(u"%ld L/M", static_cast<INT64>(reading * kFlowLitresPerKilopulse / kPulsesPerKilopulse));
  else
    text.Add(u"%ld RPM", static_cast<INT64>(reading));
}

bool Known(SystemInfoItem item) {
  return static_cast<INT32>(item) >= static_cast<INT32>(SystemInfoItem::BiosVersion) &&
         static_cast<INT32>(item) <= static_cast<INT32>(SystemInfoItem::LastFan);
}

bool IsFan(SystemInfoItem item) { return static_cast<INT32>(item) >= static_cast<INT32>(SystemInfoItem::CpuFan); }

void Format(Text &text, SystemInfoItem item, const UINT8 *fanSettings, UINT64 fanSettingsSize, UINT64 *value) {
  if (IsFan(item)) {
    AddFan(text, item, fanSettings, fanSettingsSize, value);
    return;
  }
  switch (item) {
    case SystemInfoItem::BiosVersion:
      text.Add(u"%a BIOS Ver. %a%a", build_settings::kBoardModelName, build_settings::kBiosVersionMajor,
               build_settings::kBiosVersionMinor);
      break;
    case SystemInfoItem::ProcessorName:
      AddProcessorName(text);
      break;
    case SystemInfoItem::CpuFrequency:
      text.Add(u"%ld MHz", Reading(MonitorItem::CpuFrequency));
      break;
    case SystemInfoItem::BaseClock:
      AddFixedPoint(text, static_cast<UINT64>(Reading(MonitorItem::BaseClock)), kBaseClockFraction, 4, u" MHz");
      break;
    case SystemInfoItem::CoreRatio:
      AddFixedPoint(text, static_cast<UINT64>(Reading(MonitorItem::CoreRatio)), kRatioFraction, 2, u" x");
      break;
    case SystemInfoItem::CoreVoltage: {
      const INT64 mv = Reading(MonitorItem::CoreVoltage);
      AddVolts(text, mv, mv > kCoreVoltageMaxMv);
      break;
    }
    case SystemInfoItem::CpuTemperature: {
      const INT64 degrees = Reading(MonitorItem::CpuTemperature);
      AddDegrees(text, degrees, degrees >= kCpuTemperatureHot);
      break;
    }
    case SystemInfoItem::BoardTemperature: {
      const INT64 degrees = Reading(MonitorItem::BoardTemperature);
      AddDegrees(text, degrees, degrees >= kBoardTemperatureHot);
      break;
    }
    case SystemInfoItem::MemorySummary:
      text.Add(u"%ld MB (DDR4 %ldMHz)", Reading(MonitorItem::MemorySize), Reading(MonitorItem::MemoryClock));
      break;
    case SystemInfoItem::MemoryFrequency:
      text.Add(u"%ld MHz", Reading(MonitorItem::MemoryClock));
      break;
    case SystemInfoItem::MemoryVoltage: {
      const INT64 mv = Reading(MonitorItem::MemoryVoltage);
      AddVolts(text, mv, mv > kMemoryVoltageMaxMv);
      break;
    }
    case SystemInfoItem::ChannelVoltage:
      AddVolts(text, 0, false);
      break;
    case SystemInfoItem::MemoryCapacity:
      text.Add(u"%ld MB", Reading(MonitorItem::MemorySize));
      break;
    case SystemInfoItem::Rail3V3: {
      const INT64 mv = Reading(MonitorItem::Rail3V3);
      AddVolts(text, mv, Outside(mv, kRail3V3));
      break;
    }
    case SystemInfoItem::Rail5V: {
      const INT64 mv = Reading(MonitorItem::Rail5V);
      AddVolts(text, mv, Outside(mv, kRail5V));
      break;
    }
    case SystemInfoItem::Rail12V: {
      const INT64 mv = Reading(MonitorItem::Rail12V);
      AddVolts(text, mv, Outside(mv, kRail12V));
      break;
    }
    default:
      break;
  }
}

}  // namespace

EFI_STATUS GetSystemInfoString(SystemInfoItem item, CHAR16 **text, UINT64 *value) {
  SetupInterfaceProtocol *setup = nullptr;
  if (text == nullptr ||
      EFI_ERROR(gBS->LocateProtocol(&gSetupInterfaceProtocolGuid, nullptr, reinterpret_cast<void **>(&setup))) ||
      setup == nullptr)
    return EFI_SUCCESS;
  UINT8 *setupBytes = nullptr;
  UINT64 setupSize = 0;
  UINT8 *fanSettings = nullptr;
  UINT64 fanSettingsSize = 0;
  if (EFI_ERROR(setup->FindVariableByName(kSetupVariableName, &kSetupVariableGuid, &setupBytes, &setupSize)) ||
      EFI_ERROR(setup->FindVariableByName(kFanSettingsName, &kSetupVariableGuid, &fanSettings, &fanSettingsSize)))
    return EFI_SUCCESS;
  if (!Known(item)) return EFI_SUCCESS;
  FreePoolAndNull(*text);
  *text = static_cast<CHAR16 *>(AllocateZeroPool(kSystemInfoTextChars * sizeof(CHAR16)));
  if (*text == nullptr) return EFI_SUCCESS;
  Text formatted(*text);
  Format(formatted, item, fanSettings, fanSettings != nullptr ? fanSettingsSize : 0, value);
  return EFI_SUCCESS;
}
