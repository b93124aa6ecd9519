// The fan chart of the fan page: one fan's duty over temperature. In the
// preset modes it draws the record's curve of the mode; in the manual mode
// the saved curve in grey and, in red, the curve through the draggable
// handles (the page adds five children to GetContentView(); the first and
// last stay hidden as the fixed end points).
//
// Units: the record's curves and every point given or taken here are in
// design pixels (495 x 246 for 0-100 degrees and 100-0 % duty, see
// fan_chart_scale.h); the chart converts to the screen itself with the
// scale in force when it was made. Properties: 361 the FanControlRecord
// (bytes or a pointer), 364 and 365 the curve offsets in design pixels.
// A release over the chart sets `changed` and sends the owner event 9.
#pragma once

#include "resources/theme/theme.h"
#include "ui/widgets/fan_control_record.h"
#include "ui/widgets/fan_curve_layout.h"
#include "ui/widgets/widget.h"

// The preset curve in the accent, the saved one in the secondary text
// colour, the one being dragged in the danger colour.
inline constexpr UINT32 kFanPresetColour = theme::Accent;
inline constexpr UINT32 kFanSavedCurveColour = theme::SecondaryText;
inline constexpr UINT32 kFanLiveCurveColour = theme::Danger;
// GetPoints: the x of each handle, then the y of each.
inline constexpr UINT32 kFanChartPointValues = 2 * kFanCurvePoints;

class CFanCurveContainer : public CWidget {
 public:
  explicit CFanCurveContainer(CView *parentView);

  void Draw(CSurface *surface) override;
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  bool OnKey(UINT32 action) override { return false; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnCommand(UINT32 code) override;
  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return chart_; }

  // Shows the inner handles, draggable, in the manual mode only.
  void SetFanMode(UINT32 mode);
  // values[i] the x and values[i + 5] the y of handle i, design pixels.
  void GetPoints(UINT32 values[kFanChartPointValues]) const;
  // The handles become the record's saved manual points, with the
  // curve-start flag and the output kind.
  void SavePoints();
  // Manual mode only: the handles go back to the saved points.
  void RestorePoints();

  CFanCurveLayout *GetLayout() const { return layout_; }
  const FanChartScale &Scale() const { return layout_->scale; }

  // Public state of the chart, which the fan page reads and writes.
  FanControlRecord fanRecord = {};
  UINT32 fanMode = static_cast<UINT32>(FanMode::Manual);
  // The manual curve runs along the bottom up to the first inner point.
  bool curveStart = false;
  UINT32 outputKind = 0;
  UINT32 fanId = 0;
  bool changed = false;
  INT32 curveOffsetX = 0;
  INT32 curveOffsetY = 0;

 private:
  void DrawPolyline(CSurface *surface, UINT32 colour, const INT32 *xs, const INT32 *ys, bool manual);

  CView *chart_ = nullptr;
  CFanCurveLayout *layout_ = nullptr;
};
