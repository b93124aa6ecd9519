// The fan chart's units. The chart is designed 495 pixels wide for 0-100
// degrees and 246 high for 100-0 % duty; on the screen it is that times
// the layout's scale. Handles live in screen pixels; temperatures, duties
// and every point the chart takes or gives are in design pixels, so a
// curve reads back the same at any screen size.
#pragma once

#include "platform/uefi/types.h"

inline constexpr float kChartDesignWidth = 495.0f;
inline constexpr float kChartDesignHeight = 246.0f;
inline constexpr INT32 kHundredPercent = 100;

struct FanChartScale {
  float X = 1.0f;
  float Y = 1.0f;

  INT32 ToScreenX(INT32 design) const { return Round(static_cast<float>(design) * X); }
  INT32 ToScreenY(INT32 design) const { return Round(static_cast<float>(design) * Y); }
  INT32 ToDesignX(INT32 screen) const { return Round(static_cast<float>(screen) / X); }
  INT32 ToDesignY(INT32 screen) const { return Round(static_cast<float>(screen) / Y); }

  // T: the temperature at a screen x.
  INT32 Temperature(INT32 screenX) const {
    return Round(static_cast<float>(screenX) / X * kHundredPercent / kChartDesignWidth);
  }
  // X: the screen x of a temperature.
  INT32 XOfTemperature(INT32 temperature) const {
    return ToScreenX(Round(static_cast<float>(temperature) * kChartDesignWidth / kHundredPercent));
  }
  // D: the duty at a screen y.
  INT32 Duty(INT32 screenY) const {
    return Round((kChartDesignHeight - static_cast<float>(screenY) / Y) * kHundredPercent / kChartDesignHeight);
  }

  // Halves round away from zero, on both sides of it.
  static INT32 Round(float v) { return static_cast<INT32>(v >= 0 ? v + 0.5f : v - 0.5f); }
};
