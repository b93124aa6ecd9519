#include "engine/core/cpu_info/base_clock.h"

#include "engine/core/cpu_info/processor_registers.h"

namespace cpu_info {
namespace {

// 1: the platform runs the base clock at its standard value.
constexpr UINTN kStandardClockPcdToken = 29;
constexpr UINT8 kStandardClockForced = 1;
// Mode 0 without the standard clock forced runs the clock slightly above.
constexpr UINT64 kAutoBaseClock = 1006000;
constexpr UINT64 kRateScale = 10000000;  // base clock units x rate tenths

enum class ClockMode : UINT16 { Auto = 0, Standard = 3 };

}  // namespace

UINT64 GetBaseClockValue(const BaseClockSetting *setting) {
  const bool forced = ReadPcd8(kStandardClockPcdToken) == kStandardClockForced;
  const UINT16 mode = setting != nullptr ? setting->Mode : 0;
  switch (static_cast<ClockMode>(mode)) {
    case ClockMode::Auto:
      return forced ? kStandardBaseClock : kAutoBaseClock;
    case ClockMode::Standard:
      return kStandardBaseClock;
    default:
      return setting->BaseClock != 0 && !forced ? setting->BaseClock : kStandardBaseClock;
  }
}

UINT64 MemoryDataRate(const BaseClockSetting *setting, UINT64 rate) {
  const UINT64 base = setting != nullptr && setting->BaseClock != 0 ? setting->BaseClock : kStandardBaseClock;
  return base * rate / kRateScale;
}

}  // namespace cpu_info
