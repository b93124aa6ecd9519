// The fan page's reach into its widgets: the curve shows the fan's curve
// of the chart's mode (a manual curve where its handles are), and a switch
// takes a value.
#pragma once

#include "board/fan_control/fan_page_state.h"
#include "ui/runtime/setup/setup_node.h"

void DrawFanChart(SetupNode *node, const FanChartState &chart);
void SetSwitchValue(SetupNode *node, bool on);
