// What the fan control page shows and does, apart from its widgets: one
// chart per fan of the list with its mode, output kind, fan-off flag and
// manual handles, the fan shown, which controls are offered, and the
// operations of its buttons, which store and program through the fan data.
// The page's nodes follow FanPageControls after each operation.
#pragma once

#include "board/fan_control/fan_chart_units.h"

// A fan of the page's list.
struct FanListRow {
  UINT32 FanId = 0;
  UINT16 Label = 0;  // string id: charts are found by it
  UINT16 Group = 0;
  bool Shown = false;
};
inline constexpr UINT16 kChassisGroup = 1;
inline constexpr UINTN kFanListRows = 8;
extern const FanListRow kFanListTable[kFanListRows];

// The chart's output kind when the header has no PWM/DC switch.
inline constexpr UINT32 kNoOutputSwitch = 2;

struct FanChartState {
  const FanListRow *Row = nullptr;
  FanControlRecord Record = {};  // in chart pixels
  UINT32 Mode = 0;
  bool FanOff = false;
  UINT32 OutputKind = 0;  // 0 PWM, 1 DC, kNoOutputSwitch
  bool Changed = false;
  // The manual handles, ten values in pixels: where they are and where the
  // last apply left them.
  INT32 Live[kFanCurveValues] = {};
  INT32 Saved[kFanCurveValues] = {};
};

// The state of the controls that the page's operations change.
struct FanPageControls {
  bool ModeBarShown = true;
  bool SwitchShown = true;
  bool SwitchOn = true;  // PWM
  bool FanOffShown = false;
  bool FanOffUsable = false;
  bool FanOffChecked = false;
  bool UndoApplyEnabled = false;
  // A fan button losing the focus offers "Apply" whatever changed.
  bool ApplyOffered = false;
  bool ApplyAllShown = false;
  // A fan button has the focus: every other control is greyed.
  bool Greyed = false;
  UINT32 FocusedMode = 0;
};

// The chassis group pop-up's rows: fans 15-17.
inline constexpr UINTN kChassisRows = 3;
struct ChassisRow {
  UINT32 FanId = 0;
  bool Checked = false;
  bool Origin = false;  // the fan the pop-up was opened for
};

class FanPageState {
 public:
  // From the fan data just prepared (InitZephyData): a chart per shown
  // row, the first one shown.
  void Load();
  // Fresh charts from the fan data, the fan shown kept (Optimize All).
  void Reload();

  // The fan list's rows with charts, and the one shown.
  UINTN ChartCount() const { return chartCount_; }
  FanChartState &Chart(UINTN index) { return charts_[index]; }
  FanChartState *Current() { return chartCount_ != 0 ? &charts_[current_] : nullptr; }
  UINTN CurrentIndex() const { return current_; }
  const FanPageControls &Controls() const { return controls_; }

  // A fan button: activated, focus gained (greys the rest) or lost.
  void ShowFan(UINTN index);
  void SetFanButtonFocus(bool focused);
  void SelectMode(UINT32 mode);
  void SetOutputKind(bool pwm);
  void ToggleFanOff();
  void Apply();
  void Undo();
  // The chart's handles moved (by the pointer or the keys).
  void HandlesMoved();
  bool IsManualCurveChanged() const;

  // Apply All: true when the chassis pop-up opens, its rows prepared.
  bool ApplyAll();
  ChassisRow &Chassis(UINTN index) { return chassis_[index]; }
  void ToggleChassisCheck(UINTN index);
  void ToggleApplyAllChassis();
  bool ApplyAllChassisChecked() const { return applyAllChassis_; }
  // Ok: the current chart's mode to every checked chassis fan.
  void ApplyChassisGroup();

 private:
  void LoadChart(FanChartState &chart, const FanListRow &row);
  void RefreshFromRecords(FanChartState &chart);
  void FollowMode();
  void FollowFan();
  void ApplyCurrentFan();
  void UpdateUndoApply(bool enabled);
  bool ApplyAllOffered() const;
  FanChartState *ChartOf(UINT32 fanId);

  FanChartState charts_[kFanListRows] = {};
  UINTN chartCount_ = 0;
  UINTN current_ = 0;
  FanPageControls controls_ = {};
  ChassisRow chassis_[kChassisRows] = {};
  bool applyAllChassis_ = false;
};
