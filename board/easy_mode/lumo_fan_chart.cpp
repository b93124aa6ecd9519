#include "board/easy_mode/lumo_fan_chart.h"

#include "board/easy_mode/widget_calls.h"
#include "board/fan_control/fan_chart_units.h"
#include "board/fan_control/fan_data.h"
#include "platform/memory.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/widgets/line_graph.h"
#include "ui/widgets/widget_property.h"

namespace {

// The CPU fan is the first header.
constexpr UINTN kCpuFanHeader = 0;

void ToPixels(FanCurve &curve, INT32 width, INT32 height) {
  INT32 values[kFanCurveValues];
  CurveValues(curve, values);
  FanValuesToPixels(values, width, height);
  SetCurveValues(curve, values);
}

// The node's record and options point at the chart's copy, so that a
// widget made later draws the copy as it is then.
void PointGraphAt(SetupNode *graph, LumoFanChart &chart) {
  const FanControlRecord *record = &chart.Shown;
  UINT8 pointer[sizeof(record)];
  CopyMem(pointer, &record, sizeof(pointer));
  AppendPropertyRecord(&graph->Properties, static_cast<UINT32>(WidgetProperty::FanRecord), pointer);
  LineGraphOptions options = {};
  options.CurveMode = 1;
  AppendPropertyRecord(&graph->Properties, static_cast<UINT32>(WidgetProperty::GraphOptions),
                       {reinterpret_cast<const UINT8 *>(&options), sizeof(options)});
}

}  // namespace

FanControlRecord LumoFanChartRecord(const FanControlRecord &record, INT32 width, INT32 height) {
  FanControlRecord pixels = record;
  for (FanCurve *curve : {&pixels.Standard, &pixels.Turbo, &pixels.Silent, &pixels.FullSpeed, &pixels.Manual})
    ToPixels(*curve, width, height);
  return pixels;
}

bool RefreshLumoFanChart(SetupNode *graph, LumoFanChart &chart) {
  if (graph == nullptr) return false;
  const FanControlRecord &now = gFanControlRecords[kCpuFanHeader];
  if (chart.Taken && CompareMem(&now, &chart.Source, sizeof(now)) == 0) return false;
  const bool first = !chart.Taken;
  chart.Source = now;
  const LayoutScale scale = CurrentLayoutScale();
  chart.Shown = LumoFanChartRecord(now, static_cast<INT32>(kLumoFanChartWidth * scale.X),
                                   static_cast<INT32>(kLumoFanChartHeight * scale.Y));
  chart.Taken = true;
  if (first) PointGraphAt(graph, chart);
  ShowGraphFanCurve(graph->Widget, chart.Shown);
  return true;
}
