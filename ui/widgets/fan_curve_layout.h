// The layout of the fan chart's point handles. Every child of the chart
// view becomes a draggable handle, kept in the order added (index 0 the
// first, fixed point). While a handle is dragged it stays inside the
// chart, the inner ones keep at least 5 degrees apart and within the fixed
// first and last points, and the duty never falls from left to right: the
// neighbours move along. A tooltip shows the dragged point's temperature
// and duty.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/counted_layout.h"
#include "ui/widgets/fan_chart_scale.h"

inline constexpr UINT32 kFanChartHandleRoom = 11;
// Two inner points that meet are put this far apart.
inline constexpr INT32 kHandleGapDegrees = 5;

class CFanCurveLayout final : public CCountedLayout {
 public:
  // One reference, the creator's.
  static CFanCurveLayout *Create();

  // Handles keep the places the page or the user gives them.
  void Arrange(CView *view) override {}
  void ArrangeAdded(CView *view, CView *child) override;
  void ArrangeRemoved(CView *view, CView *child) override;

  UINT32 HandleCount() const { return count_; }
  CView *Handle(UINT32 index) const { return index < count_ ? handles_[index] : nullptr; }
  CView *ChartView() const { return chart_; }

  // The constraint routines, run by deferred calls on the handles for the
  // handle being dragged (the chart view's last child).
  void OnHandleMovedX();
  void OnHandleMovedY();

  bool dragEnabled = true;
  FanChartScale scale;

 private:
  CFanCurveLayout() = default;
  ~CFanCurveLayout() override = default;

  // The dragged handle and its index; -1 when it is no visible handle.
  CView *Dragged(INT32 *index) const;
  void AfterMove(CView *handle);
  void ShowTooltip(CView *handle);

  CView *chart_ = nullptr;
  CView *handles_[kFanChartHandleRoom] = {};
  // Each handle's last x that kept every rule, the one it goes back to
  // when the rules leave it no room.
  INT32 lastValidX_[kFanChartHandleRoom] = {};
  bool hasValidX_[kFanChartHandleRoom] = {};
  UINT16 count_ = 0;
};
