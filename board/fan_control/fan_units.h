// Fan duties on the controller's 0-255 scale and in percent, rounded the
// way the stored settings and the chart expect.
#pragma once

#include "platform/uefi/types.h"
#include "ui/widgets/fan_chart_scale.h"

inline INT32 FanPercentOfDuty(INT32 duty) { return FanChartScale::Round(static_cast<float>(duty) * 100.0f / 255.0f); }
inline INT32 FanDutyOfPercent(INT32 percent) {
  return FanChartScale::Round(static_cast<float>(percent) * 255.0f / 100.0f);
}
