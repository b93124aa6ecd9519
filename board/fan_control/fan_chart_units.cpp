/*
 * Converts fan curves between record units and chart pixels, in place, in arrays that hold the
 * temperatures first and the duties after them. RecordToPixels runs each curve of a record through
 * CurveValues, FanValuesToPixels and SetCurveValues, at the chart's design size.
 */
#include "board/fan_control/fan_chart_units.h"

#include "board/fan_control/fan_units.h"

namespace {

constexpr float kFullScale = 100.0f;  // degrees across the chart, percent up it

}  // namespace

void FanValuesToPixels(INT32 (&values)[kFanCurveValues], INT32 width, INT32 height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    // On a chart 495 wide, 20 degrees lands at x = 99.
    values[i] = FanChartScale::Round(w * static_cast<float>(values[i]) / kFullScale);
    const auto percent = static_cast<float>(FanPercentOfDuty(values[kFanCurvePoints + i]));
    // Pixels count down from the top, so the height is inverted: on a chart 246 high, 50 percent
    // lands at y = 123.
    values[kFanCurvePoints + i] = FanChartScale::Round(h - percent * h / kFullScale);
  }
}

// Width and height must not be zero, as both are divisors here.
void PixelsToFanValues(INT32 (&values)[kFanCurveValues], INT32 width, INT32 height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    values[i] = FanChartScale::Round(static_cast<float>(values[i]) * kFullScale / w);
    const auto y = static_cast<float>(values[kFanCurvePoints + i]);
    // The duty goes through whole percents, so a round trip can change it slightly.
    const INT32 percent = FanChartScale::Round((h - y) * kFullScale / h);
    values[kFanCurvePoints + i] = FanDutyOfPercent(percent);
  }
}

void CurveValues(const FanCurve &curve, INT32 (&values)[kFanCurveValues]) {
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    values[i] = curve.Temperature[i];
    values[kFanCurvePoints + i] = curve.Duty[i];
  }
}

void SetCurveValues(FanCurve &curve, const INT32 (&values)[kFanCurveValues]) {
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    curve.Temperature[i] = values[i];
    curve.Duty[i] = values[kFanCurvePoints + i];
  }
}

void RecordToPixels(FanControlRecord &record) {
  FanCurve *curves[] = {&record.Standard, &record.Turbo, &record.Silent, &record.FullSpeed, &record.Manual};
  for (FanCurve *curve : curves) {
    INT32 values[kFanCurveValues];
    CurveValues(*curve, values);
    FanValuesToPixels(values, kFanChartWidth, kFanChartHeight);
    SetCurveValues(*curve, values);
  }
}
