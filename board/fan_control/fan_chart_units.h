// The fan curves in the chart's design pixels: a temperature of 0-100
// degrees across the chart's width, a duty from full at the top to none at
// the bottom.
#pragma once

#include "platform/uefi/protocols/fan_control.h"

inline constexpr INT32 kFanChartWidth = 495;
inline constexpr INT32 kFanChartHeight = 246;
inline constexpr UINTN kFanCurveValues = 2 * kFanCurvePoints;

// Five temperatures then five duties (0-255), in place.
void FanValuesToPixels(INT32 (&values)[kFanCurveValues], INT32 width, INT32 height);
void PixelsToFanValues(INT32 (&values)[kFanCurveValues], INT32 width, INT32 height);
// Every curve of a record.
void RecordToPixels(FanControlRecord &record);

// A curve as the ten values, and back.
void CurveValues(const FanCurve &curve, INT32 (&values)[kFanCurveValues]);
void SetCurveValues(FanCurve &curve, const INT32 (&values)[kFanCurveValues]);
