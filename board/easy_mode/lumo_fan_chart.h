// The easy mode's preview of the CPU fan's curve: a line graph in curve
// mode over a copy of the fan's record, its curves in the graph's pixels.
// The copy is made again whenever the fan's record changed, as an apply
// on the fan page or an optimisation does, so the preview follows them.
#pragma once

#include "platform/uefi/protocols/fan_control.h"
#include "ui/runtime/setup/setup_node.h"

// The preview's chart in design pixels, inside the graph's box.
inline constexpr INT32 kLumoFanChartWidth = 236;
inline constexpr INT32 kLumoFanChartHeight = 143;

struct LumoFanChart {
  bool Taken = false;
  FanControlRecord Source = {};  // the fan's record as last taken
  FanControlRecord Shown = {};   // in the graph's pixels; the graph's node points at it
};

// Every curve of record as points of a width x height chart.
FanControlRecord LumoFanChartRecord(const FanControlRecord &record, INT32 width, INT32 height);

// Gives the graph's node (and its widget, once made) the CPU fan's record
// as it is now. False when nothing changed since the last call.
bool RefreshLumoFanChart(SetupNode *graph, LumoFanChart &chart);
