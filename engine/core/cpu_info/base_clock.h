// The base clock that a clock setting of the overclocking pages asks for,
// and the memory data rate it gives; alike for every processor kind.
#pragma once

#include "engine/core/post_cpu_info.h"

namespace cpu_info {

// Units of 100 Hz: 1000000 is 100 MHz.
inline constexpr UINT64 kStandardBaseClock = 1000000;

UINT64 GetBaseClockValue(const BaseClockSetting *setting);
// The setting's base clock (standard when 0) times the memory rate.
UINT64 MemoryDataRate(const BaseClockSetting *setting, UINT64 rate);

}  // namespace cpu_info
