// The easy mode's live readings: the fan rows (a spinning icon, a name and
// a speed), the information cycle of core voltage and board temperature,
// and the CPU temperature graph, all driven by the page root's timer.
#pragma once

#include "board/easy_mode/easy_mode_state.h"
#include "ui/runtime/setup/setup_node.h"

// The table of fan readings: every fan and pump the board can report, and
// the ones the page shows.
void InitLumoFanTable(EasyModeState &state);
// A fan row under the list for each fan shown; false when memory ran out.
bool BuildLumoFanRows(SetupNode *list, EasyModeState &state);
// One timer event: the next fan, then the information cycle, whose third
// step samples the CPU temperature. The returned flags tell what changed.
struct LumoTick {
  bool FanRead = false;
  bool FansWrapped = false;
  bool TemperatureSampled = false;
};
LumoTick RunLumoReadingCycle(EasyModeState &state);
// The fan icons: pumps and flow sensors show a drop and never turn; a fan
// with a speed turns (slowly below 1000 RPM) while animate is set; any
// other shows a still fan.
void UpdateLumoFanIcons(SetupNode *page, EasyModeState &state, bool animate);

// What an icon shows for a fan row.
enum class FanIconLook : UINT8 { Pump, Turning, TurningSlowly, Still, NoSpeed };
FanIconLook FanIconFor(const EasyFanRow &row, bool animate);

// Adds a sample to the history, dropping the oldest when it is full.
void PushTemperatureSample(TemperatureHistory &history, UINT16 degrees);
