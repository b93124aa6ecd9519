#include "board/fan_control/fan_chart_view.h"

#include "ui/runtime/views/view.h"
#include "ui/widgets/line_graph.h"

void DrawFanChart(SetupNode *node, const FanChartState &chart) {
  if (node == nullptr || node->Widget == nullptr || node->TypeCode != WidgetType::LineGraph) return;
  auto *graph = static_cast<CLineGraph *>(node->Widget);
  graph->fanRecord = chart.Record;
  graph->fanRecord.Mode = chart.Mode;
  SetCurveValues(graph->fanRecord.Manual, chart.Live);
  graph->options.CurveMode = 1;
  if (CView *view = NodeView(*node)) {
    view->BringToFront();
    view->MarkDirty();
  }
}

void SetSwitchValue(SetupNode *node, bool on) {
  if (node == nullptr || node->Widget == nullptr) return;
  CHAR16 value[2] = {static_cast<CHAR16>(on ? 1 : 0), 0};
  node->Widget->SetText(value);
  node->Widget->UpdateVisuals();
  if (CView *view = NodeView(*node)) view->MarkDirty();
}
