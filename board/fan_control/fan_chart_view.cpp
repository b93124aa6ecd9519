/*
 * Moves the page's state of a fan into its chart widget and the dragged handles back out, and sets
 * the value of a switch. DrawFanChart and ReadFanChart both go through ChartWidget and do nothing
 * when the node has no chart.
 */
#include "board/fan_control/fan_chart_view.h"

#include "platform/pool.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/fan_curve_container.h"

namespace {

CFanCurveContainer *ChartWidget(SetupNode *node) {
  // The type code is tested before the cast, because the cast itself checks nothing.
  if (node == nullptr || node->Widget == nullptr || node->TypeCode != WidgetType::FanCurveContainer) return nullptr;
  return static_cast<CFanCurveContainer *>(node->Widget);
}

}  // namespace

void DrawFanChart(SetupNode *node, const FanChartState &chart) {
  CFanCurveContainer *widget = ChartWidget(node);
  if (widget == nullptr) return;
  widget->fanRecord = chart.Record;
  widget->fanRecord.Mode = chart.Mode;
  widget->fanId = chart.Row->FanId;
  widget->curveStart = chart.FanOff;
  widget->outputKind = chart.OutputKind;
  widget->SetFanMode(chart.Mode);
  // The handles go where the page has them; the saved curve stays the
  // record's.
  SetCurveValues(widget->fanRecord.Manual, chart.Live);
  // RestorePoints has to run between the two SetCurveValues calls: it must find the live curve in
  // the record, which then gets the saved one back.
  widget->RestorePoints();
  SetCurveValues(widget->fanRecord.Manual, chart.Saved);
  widget->changed = chart.Changed;
  if (CView *view = NodeView(*node)) {
    view->BringToFront();
    view->MarkDirty();
  }
}

void ReadFanChart(SetupNode *node, FanChartState &chart) {
  CFanCurveContainer *widget = ChartWidget(node);
  // In the other modes chart.Live stays as it was.
  if (widget == nullptr || chart.Mode != static_cast<UINT32>(FanMode::Manual)) return;
  UINT32 values[kFanChartPointValues] = {};
  widget->GetPoints(values);
  for (UINTN i = 0; i < kFanCurveValues; ++i) chart.Live[i] = static_cast<INT32>(values[i]);
}

void SetSwitchValue(SetupNode *node, bool on) {
  if (node == nullptr || node->Widget == nullptr) return;
  // The switch reads its value from the first byte of a text it keeps.
  auto *value = static_cast<CHAR16 *>(AllocateZeroPool(2 * sizeof(CHAR16)));
  // Without memory the switch keeps its old value.
  if (value == nullptr) return;
  value[0] = static_cast<CHAR16>(on ? 1 : 0);
  node->Widget->SetText(value);
  node->Widget->UpdateVisuals();
  if (CView *view = NodeView(*node)) view->MarkDirty();
}
