// Fan duties on the controller's 0-255 scale and in percent, rounded the
// way the stored settings and the chart expect.
#pragma once

#include "platform/uefi/types.h"

inline INT32 FanPercentOfDuty(INT32 duty) {
  return static_cast<INT32>(static_cast<float>(duty) * 100.0f / 255.0f + 0.5f);
}
inline INT32 FanDutyOfPercent(INT32 percent) {
  return static_cast<INT32>(static_cast<float>(percent) * 255.0f / 100.0f + 0.5f);
}
