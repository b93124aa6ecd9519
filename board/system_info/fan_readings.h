// The board's fans and pumps in the order of their texts: the sensor that
// reads each one, and where the fan control settings keep its lower speed
// limit, below which its reading is highlighted.
#pragma once

#include "platform/uefi/types.h"

struct FanReading {
  UINT16 Sensor = 0;
  bool HasLowerLimit = false;
  UINT8 LowerLimitOffset = 0;  // byte in the fan control settings
};

// The processor fan and the first three chassis fans keep their limit in
// byte 8 of their 24-byte records; the processor's optional fan shares the
// processor fan's.
inline constexpr FanReading kFanReadings[] = {
    {799, true, 8}, {800, true, 32}, {801, true, 56}, {802, true, 80}, {803},  {804, true, 8}, {805},
    {806},          {807},           {808},           {809},           {810},  {811},          {812},
    {813},          {814},           {815},           {816},           {2244},
};
inline constexpr UINTN kFanReadingCount = sizeof(kFanReadings) / sizeof(kFanReadings[0]);
static_assert(kFanReadingCount == 19);
