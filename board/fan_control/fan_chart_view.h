// The fan page's reach into its widgets: the chart of a fan takes the
// page's state of it (record, mode, fan-off flag, output kind, the handles
// where they are), the handles are read back after a drag, and a switch
// takes a value.
#pragma once

#include "board/fan_control/fan_page_state.h"
#include "ui/runtime/setup/setup_node.h"

void DrawFanChart(SetupNode *node, const FanChartState &chart);
// chart.Live from the handles of the chart's widget.
void ReadFanChart(SetupNode *node, FanChartState &chart);
void SetSwitchValue(SetupNode *node, bool on);
