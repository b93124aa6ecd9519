// The fan page's operations over the fan data: which controls each state
// offers, and what reaches the stored settings and the controller.
#include <gmock/gmock.h>

#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_page_state.h"
#include "tests/board/fan_control/fan_fixture.h"
#include "tests/firmware/simulated_hardware.h"

namespace {

// The first five values are temperatures, running left to right over 495 pixels; the last five are
// duties, with 255 at the top (0) and 0 at the bottom (246). Temperature 50 falls at 247.5 and
// becomes 248. Duty 230 gives 230 * 246 / 255 = 221 rounded down, so 246 - 221 = 25. Converting
// back must restore each number despite the rounding.
TEST(FanChartUnitsTest, ChartEdgesAreTheScaleEnds) {
  INT32 values[kFanCurveValues] = {0, 50, 100, 20, 75, 255, 128, 0, 51, 230};
  FanValuesToPixels(values, kFanChartWidth, kFanChartHeight);
  EXPECT_THAT(values, ::testing::ElementsAre(0, 248, 495, 99, 371, 0, 123, 246, 197, 25));
  PixelsToFanValues(values, kFanChartWidth, kFanChartHeight);
  EXPECT_THAT(values, ::testing::ElementsAre(0, 50, 100, 20, 75, 255, 128, 0, 51, 230));
}

class FanPageStateTest : public FanControlTest {
 protected:
  // Settings, protocols and the register window are all in place before InitZephyData runs, and
  // the page loads after it. Fan 2 alone starts on DC with fan off set; the tests of the output
  // switch and of fan off rely on that.
  void SetUp() override {
    FanControlTest::SetUp();
    FillDefaults();
    for (FanSettingsRecord &z : Board().Settings.Fans) z.Control = static_cast<UINT8>(FanControl::Pwm);
    Board().Settings.Fans[2].Control = static_cast<UINT8>(FanControl::Dc);
    Board().Settings.Fans[2].FanOff = 1;
    InstallSetupInterface();
    InstallController();
    Machine().Hardware().AddMmio(0xFEC30000, 0x10);
    ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
    page_.Load();
  }

  // The chart of fan 14 + index shown.
  void Show(UINTN index) {
    page_.ShowFan(index);
    ASSERT_EQ(page_.Current()->Row->FanId, 14 + index);
  }

  // The same index picks a chart, its stored record here and its entry in gFanControlRecords.
  FanSettingsRecord &Fan(UINTN k) { return Board().Settings.Fans[k]; }

  FanPageState page_;
};

// Chart 0 is the processor fan, 1 to 3 are chassis fans and 4 is the pump, which has no mode bar.
// The focused mode still follows the selection there.
TEST_F(FanPageStateTest, ApplyAllOnlyForChassisFansOutsideTheManualMode) {
  struct Case {
    UINTN Fan;
    FanMode Mode;
    bool ApplyAll, ModeBar;
  };
  const Case cases[] = {
      {0, FanMode::Turbo, false, true},   {1, FanMode::Turbo, true, true},    {1, FanMode::Manual, false, true},
      {3, FanMode::Standard, true, true}, {4, FanMode::Silent, false, false}, {4, FanMode::Manual, false, false},
  };
  ASSERT_EQ(page_.ChartCount(), 5u);
  for (const Case &c : cases) {
    Show(c.Fan);
    page_.SelectMode(static_cast<UINT32>(c.Mode));
    EXPECT_EQ(page_.Controls().ApplyAllShown, c.ApplyAll) << "fan " << c.Fan;
    EXPECT_EQ(page_.Controls().ModeBarShown, c.ModeBar) << "fan " << c.Fan;
    EXPECT_EQ(page_.Controls().FocusedMode, static_cast<UINT32>(c.Mode));
  }
}

TEST_F(FanPageStateTest, ChoosingAModeStoresAndProgramsItAtOnce) {
  Show(1);
  // Drops the accesses made during set-up, so a non-empty log below can come only from SelectMode.
  Board().Log.clear();
  page_.SelectMode(static_cast<UINT32>(FanMode::Silent));
  EXPECT_EQ(Fan(1).Mode, 1);
  EXPECT_EQ(Fan(1).Control, static_cast<UINT8>(FanControl::Pwm));
  EXPECT_FALSE(Board().Log.empty());
  EXPECT_EQ(gFanControlRecords[1].Mode, 1u);
}

TEST_F(FanPageStateTest, TurboSharedWithTheCheckedChassisFans) {
  Show(1);
  page_.SelectMode(static_cast<UINT32>(FanMode::Turbo));
  ASSERT_TRUE(page_.ApplyAll());
  // The pop-up opens with the fan shown checked, and that row stays.
  EXPECT_TRUE(page_.Chassis(0).Checked);
  EXPECT_FALSE(page_.Chassis(1).Checked);
  page_.ToggleChassisCheck(0);
  EXPECT_TRUE(page_.Chassis(0).Checked);
  // Row k of the pop-up is chart k + 1, so this checks chart 3. Row 1 stays unchecked, which is
  // why chart 2 keeps mode 0 below.
  page_.ToggleChassisCheck(2);
  page_.ApplyChassisGroup();
  EXPECT_EQ(Fan(1).Mode, 2);
  EXPECT_EQ(Fan(3).Mode, 2);
  EXPECT_EQ(Fan(2).Mode, 0);
  // Apply ALL checks every row; off again it leaves only the origin.
  page_.ToggleApplyAllChassis();
  EXPECT_TRUE(page_.Chassis(1).Checked && page_.Chassis(2).Checked);
  page_.ToggleApplyAllChassis();
  EXPECT_TRUE(page_.Chassis(0).Checked);
  EXPECT_FALSE(page_.Chassis(1).Checked || page_.Chassis(2).Checked);
}

TEST_F(FanPageStateTest, ApplyAllOnTheProcessorFanOpensNoPopup) {
  Show(0);
  EXPECT_FALSE(page_.ApplyAll());
}

// Live holds pixels: temperatures in 0 to 4, duties in 5 to 9, so point 2 is the pair 2 and 7. A
// smaller y is a higher duty. The test writes Live directly, as a drag would, and HandlesMoved
// then makes the page notice the change.
TEST_F(FanPageStateTest, DraggedManualPointIsUndoneOrApplied) {
  Show(3);
  page_.SelectMode(static_cast<UINT32>(FanMode::Manual));
  FanChartState &chart = *page_.Current();
  EXPECT_FALSE(page_.Controls().UndoApplyEnabled);
  const INT32 before = chart.Live[7];
  chart.Live[7] -= 50;  // point 2 up: more duty
  page_.HandlesMoved();
  EXPECT_TRUE(page_.Controls().UndoApplyEnabled);
  page_.Undo();
  EXPECT_EQ(chart.Live[7], before);
  EXPECT_FALSE(page_.Controls().UndoApplyEnabled);

  // 60 * 495 / 100 = 297 pixels converts back to 60 degrees. 246 / 4 = 61 pixels from the top
  // leaves 185 of 246, which is stored as 75 %.
  chart.Live[2] = 60 * kFanChartWidth / 100;  // point 2 to 60 degrees
  chart.Live[7] = kFanChartHeight / 4;        // at 75 %
  page_.HandlesMoved();
  page_.Apply();
  EXPECT_FALSE(page_.Controls().UndoApplyEnabled);
  EXPECT_EQ(Fan(3).Mode, 3);
  EXPECT_EQ(Fan(3).Point2Temperature[0], 60);
  EXPECT_EQ(Fan(3).Point2Percent[0], 75);
  EXPECT_EQ(gFanControlRecords[3].Manual.Temperature[2], 60);
}

TEST_F(FanPageStateTest, SwitchingAChassisFanToPwmClearsItsFanOff) {
  Show(2);
  EXPECT_FALSE(page_.Controls().SwitchOn);
  EXPECT_TRUE(page_.Current()->FanOff);
  // No Apply follows: the switch itself reaches the page, the control record and the stored
  // settings.
  page_.SetOutputKind(true);
  EXPECT_FALSE(page_.Current()->FanOff);
  EXPECT_EQ(page_.Current()->OutputKind, 0u);
  EXPECT_EQ(gFanControlRecords[2].OutputKind, 0u);
  EXPECT_EQ(Fan(2).Control, static_cast<UINT8>(FanControl::Pwm));
  EXPECT_FALSE(page_.Controls().FanOffShown);  // PWM records cannot stop the fan
  const std::vector<UINT8> &bytes = *Machine().Hardware().MmioBytes(0xFEC30000);
  // PWM sets the header's bit in both dwords, at offsets 0 and 8. DC would set it in the first and
  // clear it in the second, so the byte at 8 is the one that tells the kinds apart.
  EXPECT_EQ(bytes[0] & (1 << 4), 1 << 4);
  EXPECT_EQ(bytes[8] & (1 << 4), 1 << 4);
}

TEST_F(FanPageStateTest, FanOffIsOfferedInTheManualModeOfADcChassisFan) {
  Show(2);
  page_.SelectMode(static_cast<UINT32>(FanMode::Standard));
  EXPECT_TRUE(page_.Controls().FanOffShown);
  EXPECT_FALSE(page_.Controls().FanOffUsable);
  page_.SelectMode(static_cast<UINT32>(FanMode::Manual));
  EXPECT_TRUE(page_.Controls().FanOffUsable);
  // SetUp stored fan off as 1, so the toggle turns it to 0. In the manual mode the change waits
  // for Apply, as a moved point does.
  page_.ToggleFanOff();
  EXPECT_TRUE(page_.Controls().UndoApplyEnabled);
  page_.Apply();
  EXPECT_EQ(Fan(2).FanOff, 0);
}

// Runs on the page as Load leaves it, with no chart picked by Show.
TEST_F(FanPageStateTest, AFocusedFanButtonGreysTheRest) {
  page_.SetFanButtonFocus(true);
  EXPECT_TRUE(page_.Controls().Greyed);
  page_.SetFanButtonFocus(false);
  EXPECT_FALSE(page_.Controls().Greyed);
  EXPECT_TRUE(page_.Controls().ApplyOffered);
}

}  // namespace
