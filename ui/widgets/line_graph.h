// A small graph without axes. In history mode it scrolls a sample per
// pixel column, drawn as a filled area (picture 1838 of the control's
// image package, clipped under the line) with a translucent line on top;
// the page pushes each new sample. In curve mode it previews the fan curve
// of a fan record (property 361, curves in chart pixels) as the fan-curve
// chart draws it.
//
// Properties: 303 sample count (also the width), 361 the fan record, 364
// and 365 the curve's x and y offsets, 387 the options (LineGraphOptions),
// 389 the curve's colour. 361 and 387 take the bytes themselves or a
// pointer to them.
#pragma once

#include "platform/pool.h"
#include "resources/theme/theme.h"
#include "ui/widgets/fan_control_record.h"
#include "ui/widgets/widget.h"

#pragma pack(push, 1)
struct LineGraphOptions {
  UINT8 CurveMode;  // nonzero: the fan curve preview
  UINT8 Reserved1[5];
  UINT16 ScaleMaximum;  // the sample value at the top edge
  UINT8 Reserved2[8];
};
#pragma pack(pop)
static_assert(sizeof(LineGraphOptions) == 16);

inline constexpr UINT32 kLineGraphFillImage = 1838;
inline constexpr UINT32 kLineGraphHistoryColour = 0x77FFFFFF;
inline constexpr UINT32 kLineGraphCurveColour = theme::Accent;

class CLineGraph : public CWidget {
 public:
  explicit CLineGraph(CView *parentView);

  void Draw(CSurface *surface) override;
  void ApplyProperties(const PropertyRecord *list) override;
  void SetState(ControlState state) override;
  bool OnKey(UINT32 action) override { return CControl::OnKey(action); }

  // Shifts the history one place towards the start, puts value last and
  // redraws. Nothing without samples.
  void PushSample(UINT16 value);
  UINT16 *Samples() const { return samples_.get(); }
  UINT32 SampleCount() const { return sampleCount_; }

  LineGraphOptions options = {};
  FanControlRecord fanRecord = {};
  INT32 curveOffsetX = 0;
  INT32 curveOffsetY = 0;
  UINT32 lineColour = kLineGraphCurveColour;

 private:
  void DrawCurve(CSurface *surface);
  void DrawHistory(CSurface *surface);

  PoolPtr<UINT16> samples_;
  UINT32 sampleCount_ = 0;
};
