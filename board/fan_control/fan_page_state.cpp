/*
 * Keeps what the fan page shows and edits, apart from any drawing: one chart per listed fan, the
 * fan now shown, and the controls_ that follow from it. Load has to run first; it copies the fan
 * records and turns their curves into chart pixels. Each chart then holds two manual curves, Live
 * with the handles as they stand and Saved as last loaded or applied. Apply moves Live into Saved
 * and programs the fan, while Undo goes the other way. ApplyAll only prepares the pop-up's rows,
 * and ApplyChassisGroup later sends the mode to the ticked fans.
 */
#include "board/fan_control/fan_page_state.h"

#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_programming.h"
#include "resources/engine_strings.h"

namespace {

constexpr UINT16 Label(EngineString id) { return static_cast<UINT16>(id); }
constexpr UINT16 kCpuGroup = 0;
constexpr UINT16 kPumpGroup = 10;
constexpr UINT16 kExternalGroup = 2;
constexpr UINT32 kPumpFanId = 18;

UINT32 ModeOf(FanMode mode) { return static_cast<UINT32>(mode); }

// The processor fan and the pump have no group to share a mode with.
bool SharesModes(UINT32 fanId) { return fanId != kFirstFanId && fanId != kPumpFanId; }

}  // namespace

// The order here becomes the order of charts_, and ShowFan takes an index into charts_. The hidden
// rows stand last, so a shown row has the same index in both; a hidden row placed higher up would
// shift the fans after it. Shown rows may not outnumber the slots of charts_.
const FanListRow kFanListTable[kFanListRows] = {
    {14, Label(EngineString::FanLabelCpu), kCpuGroup, true},
    {15, Label(EngineString::FanLabelCha1), kChassisGroup, true},
    {16, Label(EngineString::FanLabelCha2), kChassisGroup, true},
    {17, Label(EngineString::FanLabelCha3), kChassisGroup, true},
    {18, Label(EngineString::FanLabelPump), kPumpGroup, true},
    {20, Label(EngineString::FanLabelExt1), kExternalGroup, false},
    {21, Label(EngineString::FanLabelExt2), kExternalGroup, false},
    {22, Label(EngineString::FanLabelExt3), kExternalGroup, false},
};

void FanPageState::LoadChart(FanChartState &chart, const FanListRow &row) {
  chart = FanChartState{};
  chart.Row = &row;
  const FanControlRecord &record = gFanControlRecords[row.FanId - kFirstFanId];
  chart.Mode = record.Mode;
  chart.FanOff = record.FanOff != 0;
  chart.OutputKind = record.OutputKind;
  chart.Record = record;
  // Converts the chart's own copy. gFanControlRecords stays in temperatures and duties, so the two
  // must not be mixed or compared directly.
  RecordToPixels(chart.Record);
  CurveValues(chart.Record.Manual, chart.Saved);
  CurveValues(chart.Record.Manual, chart.Live);
}

void FanPageState::Load() {
  chartCount_ = 0;
  for (const FanListRow &row : kFanListTable) {
    // Only the board's own headers have records.
    if (!row.Shown || row.FanId < kFirstFanId || row.FanId >= kFirstFanId + kFanHeaderCount) continue;
    LoadChart(charts_[chartCount_++], row);
  }
  // Charts are rebuilt from the start, so the first listed fan is shown again. With no chart at
  // all FollowFan returns at once and the controls keep their defaults.
  current_ = 0;
  controls_ = FanPageControls{};
  FollowFan();
}

void FanPageState::Reload() {
  // Row points into the constant table and not into the chart, so it outlives the reset in
  // LoadChart. Handle moves that were not applied are dropped, but the fan shown stays the same.
  for (UINTN i = 0; i < chartCount_; ++i) LoadChart(charts_[i], *charts_[i].Row);
  FollowFan();
}

FanChartState *FanPageState::ChartOf(UINT32 fanId) {
  for (UINTN i = 0; i < chartCount_; ++i)
    if (charts_[i].Row->FanId == fanId) return &charts_[i];
  return nullptr;
}

bool FanPageState::ApplyAllOffered() const {
  // Needs at least one chart, which the callers check. Manual is left out because the group apply
  // sends a mode without a curve.
  const FanChartState &chart = charts_[current_];
  return SharesModes(chart.Row->FanId) && chart.Mode != ModeOf(FanMode::Manual);
}

// The mode bar and switch of the fan shown.
void FanPageState::FollowFan() {
  if (chartCount_ == 0) return;
  const FanChartState &chart = charts_[current_];
  controls_.SwitchShown = chart.OutputKind != kNoOutputSwitch;
  controls_.SwitchOn = chart.OutputKind == ModeOf(FanMode::Standard);
  controls_.ModeBarShown = chart.Row->FanId != kPumpFanId;
  FollowMode();
  // Has to come after FollowMode, which may just have enabled the buttons: a fan newly shown
  // starts with them off.
  controls_.UndoApplyEnabled = false;
  controls_.ApplyAllShown = ApplyAllOffered();
}

// The fan-off check and the buttons that depend on the mode.
void FanPageState::FollowMode() {
  const FanChartState &chart = charts_[current_];
  const bool manual = chart.Mode == ModeOf(FanMode::Manual);
  controls_.FocusedMode = chart.Mode;
  controls_.FanOffShown = chart.Record.FanOffOption != 0;
  controls_.FanOffUsable = controls_.FanOffShown && manual;
  controls_.FanOffChecked = chart.FanOff;
  // Changed alone is not enough: a handle dragged away and back sets it, but the curves then
  // compare equal and the buttons stay off.
  controls_.UndoApplyEnabled = manual && chart.Changed && IsManualCurveChanged();
  controls_.ApplyAllShown = ApplyAllOffered();
}

void FanPageState::UpdateUndoApply(bool enabled) {
  controls_.UndoApplyEnabled = enabled;
  controls_.ApplyOffered = false;
  controls_.ApplyAllShown = ApplyAllOffered();
}

void FanPageState::ShowFan(UINTN index) {
  if (index >= chartCount_) return;
  current_ = index;
  FollowFan();
}

void FanPageState::SetFanButtonFocus(bool focused) {
  controls_.Greyed = focused;
  if (!focused) controls_.ApplyOffered = true;
}

void FanPageState::SelectMode(UINT32 mode) {
  if (chartCount_ == 0) return;
  charts_[current_].Mode = mode;
  FollowMode();
  // A mode takes effect at once, without the Apply button. Choosing Manual sends the saved curve,
  // since ApplyCurrentFan copies Saved over Live first.
  ApplyCurrentFan();
}

bool FanPageState::IsManualCurveChanged() const {
  const FanChartState &chart = charts_[current_];
  INT32 saved[kFanCurveValues];
  INT32 live[kFanCurveValues];
  // Works on copies because PixelsToFanValues converts in place. The comparison is in fan units,
  // so two handle positions that convert to the same temperature and duty count as no change.
  for (UINTN i = 0; i < kFanCurveValues; ++i) saved[i] = chart.Saved[i], live[i] = chart.Live[i];
  PixelsToFanValues(saved, kFanChartWidth, kFanChartHeight);
  PixelsToFanValues(live, kFanChartWidth, kFanChartHeight);
  for (UINTN i = 0; i < kFanCurveValues; ++i)
    if (saved[i] != live[i]) return true;
  return false;
}

// The chart takes the fan's record as the fan data now has it, its manual
// curve kept inside the header's limits.
void FanPageState::RefreshFromRecords(FanChartState &chart) {
  FanControlRecord record = gFanControlRecords[chart.Row->FanId - kFirstFanId];
  FanCurve &manual = record.Manual;
  // The limits are in fan units, so this has to happen before RecordToPixels. With a MinimumDuty
  // of 20, a stored duty of 15 becomes 20 and one of 35 stays.
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    if (manual.Temperature[i] < static_cast<INT32>(record.FirstManualTemperature))
      manual.Temperature[i] = static_cast<INT32>(record.FirstManualTemperature);
    if (manual.Duty[i] < static_cast<INT32>(record.MinimumDuty))
      manual.Duty[i] = static_cast<INT32>(record.MinimumDuty);
  }
  // The last point is full speed whatever the record held, so the curve always ends at full duty.
  manual.Duty[kFanCurvePoints - 1] = kFullFanDuty;
  RecordToPixels(record);
  chart.Record = record;
  CurveValues(chart.Record.Manual, chart.Saved);
  CurveValues(chart.Record.Manual, chart.Live);
}

void FanPageState::SetOutputKind(bool pwm) {
  if (chartCount_ == 0) return;
  FanChartState &chart = charts_[current_];
  const UINT32 fanId = chart.Row->FanId;
  const auto header = static_cast<UINT8>(fanId - kFirstFanId);
  if (pwm) chart.FanOff = false;
  SetFanHeaderMode(header, static_cast<UINT8>(pwm ? FanHeaderKind::Pwm : FanHeaderKind::Dc));
  const FanOutputKind kind = pwm ? FanOutputKind::Pwm : FanOutputKind::Dc;
  // Fetches the record for the new output kind before the chart is refreshed from it. In the other
  // order the chart would keep the curve and limits of the old kind, and Apply below would send
  // them.
  if (header < kFanHeaderCount) gFanControlRecords[header] = FanWorkingRecord(header, kind);
  chart.OutputKind = static_cast<UINT32>(kind);
  RefreshFromRecords(chart);
  controls_.SwitchOn = pwm;
  FollowMode();
  Apply();
  controls_.ModeBarShown = fanId != kPumpFanId;
}

void FanPageState::ToggleFanOff() {
  if (chartCount_ == 0) return;
  FanChartState &chart = charts_[current_];
  chart.FanOff = !chart.FanOff;
  // Nothing is programmed yet; the new fan-off state goes out with the next apply. The buttons are
  // enabled directly, because comparing the curves would find no difference.
  chart.Changed = true;
  controls_.FanOffChecked = chart.FanOff;
  UpdateUndoApply(true);
}

void FanPageState::ApplyCurrentFan() {
  FanChartState &chart = charts_[current_];
  const bool manual = chart.Mode == ModeOf(FanMode::Manual);
  // Straight after Apply this changes nothing, as Saved was just taken from Live. When a mode is
  // selected it drops handle moves that were never applied.
  if (manual)
    for (UINTN i = 0; i < kFanCurveValues; ++i) chart.Live[i] = chart.Saved[i];
  INT32 values[kFanCurveValues];
  for (UINTN i = 0; i < kFanCurveValues; ++i) values[i] = chart.Live[i];
  PixelsToFanValues(values, kFanChartWidth, kFanChartHeight);
  UINT32 points[kFanCurveValues];
  for (UINTN i = 0; i < kFanCurveValues; ++i) points[i] = static_cast<UINT32>(values[i]);
  ApplyFanMode(chart.Row->FanId, chart.Mode, points, static_cast<UINT8>(chart.OutputKind == 1),
               static_cast<UINT8>(chart.FanOff));
}

void FanPageState::Apply() {
  if (chartCount_ == 0) return;
  FanChartState &chart = charts_[current_];
  if (chart.Mode == ModeOf(FanMode::Manual)) {
    // Must come before ApplyCurrentFan, which copies Saved over Live. If a point is at 60 in Saved
    // and 40 in Live, this order sends 40; the reverse would send 60 and lose the edit.
    for (UINTN i = 0; i < kFanCurveValues; ++i) chart.Saved[i] = chart.Live[i];
    SetCurveValues(chart.Record.Manual, chart.Saved);
  }
  ApplyCurrentFan();
  chart.Changed = false;
  controls_.FocusedMode = chart.Mode;
  UpdateUndoApply(false);
}

void FanPageState::Undo() {
  if (chartCount_ == 0) return;
  FanChartState &chart = charts_[current_];
  // No programming is needed, since moving handles never reached the fan.
  if (chart.Mode == ModeOf(FanMode::Manual))
    for (UINTN i = 0; i < kFanCurveValues; ++i) chart.Live[i] = chart.Saved[i];
  controls_.FocusedMode = chart.Mode;
  UpdateUndoApply(false);
}

void FanPageState::HandlesMoved() {
  if (chartCount_ == 0) return;
  FanChartState &chart = charts_[current_];
  chart.Changed = true;
  // Compares Live as it is now, so the new handle positions have to be stored there before this
  // call.
  if (chart.Mode == ModeOf(FanMode::Manual)) controls_.UndoApplyEnabled = IsManualCurveChanged();
}

bool FanPageState::ApplyAll() {
  if (chartCount_ == 0) return false;
  const FanChartState &chart = charts_[current_];
  bool opened = false;
  if (chart.Mode != ModeOf(FanMode::Manual) && chart.Row->Group == kChassisGroup) {
    // The same ids as the chassis rows of kFanListTable, to be changed together. With fan 16
    // shown, its row starts ticked and marked as the origin, while 15 and 17 start unticked.
    constexpr UINT32 kChassisFans[kChassisRows] = {15, 16, 17};
    for (UINTN i = 0; i < kChassisRows; ++i) {
      const bool origin = kChassisFans[i] == chart.Row->FanId;
      chassis_[i] = {kChassisFans[i], origin, origin};
    }
    applyAllChassis_ = false;
    opened = true;
  }
  controls_.FocusedMode = chart.Mode;
  UpdateUndoApply(false);
  return opened;
}

void FanPageState::ToggleChassisCheck(UINTN index) {
  // The origin's tick is fixed, because the mode being shared is its own.
  if (index < kChassisRows && !chassis_[index].Origin) chassis_[index].Checked = !chassis_[index].Checked;
}

void FanPageState::ToggleApplyAllChassis() {
  // The rows follow this flag and not their own ticks. After ticking all and then unticking 17 by
  // hand, the next toggle clears 15 too and does not tick 17 again.
  applyAllChassis_ = !applyAllChassis_;
  for (ChassisRow &row : chassis_)
    if (!row.Origin) row.Checked = applyAllChassis_;
}

void FanPageState::ApplyChassisGroup() {
  if (chartCount_ == 0) return;
  const UINT32 mode = charts_[current_].Mode;
  for (const ChassisRow &row : chassis_) {
    FanChartState *chart = ChartOf(row.FanId);
    if (!row.Checked || chart == nullptr) continue;
    // No curve is passed, as the pop-up opens only for modes other than Manual. Each fan keeps its
    // own output kind and fan-off state; only the mode comes from the fan shown.
    ApplyFanMode(row.FanId, mode, nullptr, static_cast<UINT8>(chart->OutputKind == 1),
                 static_cast<UINT8>(chart->FanOff));
  }
}
