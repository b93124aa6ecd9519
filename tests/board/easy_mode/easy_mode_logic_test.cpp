// The easy mode's rules that hold without a screen: the boot list's drag
// reorders only the entries it shows, the mode arrows never reach the last
// mode, and the timer samples the temperature on every third event while
// pumps never turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/easy_mode/boot_order_permutation.h"
#include "board/easy_mode/lumo_fan_chart.h"
#include "board/easy_mode/lumo_readings.h"
#include "board/easy_mode/performance_selector.h"
#include "board/fan_control/fan_data.h"
#include "board/system_info/board_info_callbacks.h"
#include "tests/engine_util/util_machine_test.h"
#include "ui/runtime/setup/property_list.h"
#include "ui/runtime/setup_main/graphical_setup_run.h"
#include "ui/runtime/views/property_record.h"
#include "ui/widgets/widget_property.h"

namespace {

TEST(LumoBootOrder, DraggingListedEntriesKeepsEveryOtherEntryInItsPlace) {
  // Boot0000 first, a hidden option (7), a disabled marker (0xFFFE) and
  // twelve options in all.
  std::vector<UINT16> order = {0x0000, 0x0001, 0x0007, 0x0002, 0xFFFE, 0x0003, 0x0004,
                               0x0005, 0x0006, 0x0008, 0x0009, 0x000A, 0x000B};
  const std::vector<UINT16> before = order;
  // The list shows every entry but 7 and the marker; the user drags the
  // second (Boot0001) above the first and the last to the middle.
  const std::vector<ListedBootEntry> dragged = {
      {0x0001, 1}, {0x0000, 0}, {0x0002, 3}, {0x0003, 5},  {0x000B, 12}, {0x0004, 6},
      {0x0005, 7}, {0x0006, 8}, {0x0008, 9}, {0x0009, 10}, {0x000A, 11},
  };
  ASSERT_TRUE(PermuteListedEntries(order, dragged));
  EXPECT_EQ(order, (std::vector<UINT16>{0x0001, 0x0000, 0x0007, 0x0002, 0xFFFE, 0x0003, 0x000B, 0x0004, 0x0005, 0x0006,
                                        0x0008, 0x0009, 0x000A}));
  std::vector<UINT16> sortedBefore = before, sortedAfter = order;
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(sortedAfter.begin(), sortedAfter.end());
  EXPECT_EQ(sortedBefore, sortedAfter) << "an entry was lost or doubled";
}

TEST(LumoBootOrder, ListsThatDoNotMatchTheOrderChangeNothing) {
  const std::vector<UINT16> original = {0, 1, 2};
  const std::vector<std::vector<ListedBootEntry>> wrong = {
      {{1, 0}, {0, 1}},  // numbers not at their positions
      {{0, 0}, {0, 0}},  // a position twice
      {{2, 5}},          // past the end
  };
  for (const auto &listed : wrong) {
    std::vector<UINT16> order = original;
    EXPECT_FALSE(PermuteListedEntries(order, listed));
    EXPECT_EQ(order, original);
  }
}

TEST(LumoPerformanceMode, ArrowsWalkTheChoosableModesAndSkipCustomized) {
  constexpr UINT8 kCount = 4;  // Power Saving, Normal, KELM Optimal, Customized
  struct Case {
    UINT8 From;
    UINT8 Next;
    UINT8 Previous;
  };
  const Case cases[] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {3, 0, 2}};
  for (const Case c : cases) {
    EXPECT_EQ(NextPerformanceMode(c.From, kCount), c.Next) << int(c.From);
    EXPECT_EQ(PreviousPerformanceMode(c.From, kCount), c.Previous) << int(c.From);
  }
  // Without modes (the lookup failed) the arrows do nothing.
  EXPECT_EQ(NextPerformanceMode(0, 0), std::nullopt);
  EXPECT_EQ(PreviousPerformanceMode(0, 0), std::nullopt);
}

// The information sources: each fan reads 1500 RPM, except a slow one,
// and the CPU temperature rises by one degree per reading.
UINT64 gTemperature = 40;
UINT32 gFanReads = 0;
EFI_STATUS MonitorValue(UINT32 item, UINT64 *value) {
  if (item == static_cast<UINT32>(MonitorItem::CpuTemperature)) *value = gTemperature++;
  return EFI_SUCCESS;
}
EFI_STATUS InfoString(SystemInfoItem item, CHAR16 **text, UINT64 *value) {
  if (value != nullptr && item >= SystemInfoItem::CpuFan) {
    ++gFanReads;
    *value = item == static_cast<SystemInfoItem>(static_cast<INT32>(SystemInfoItem::CpuFan) + 1) ? 800 : 1500;
  }
  return EFI_SUCCESS;
}

class LumoReadings : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gBoardInfoCallbacks.GetHardwareMonitorValue = MonitorValue;
    gBoardInfoCallbacks.GetSystemInfoString = InfoString;
    InitLumoFanTable(state_);
  }
  EasyModeState state_;
};

TEST_F(LumoReadings, EveryEventReadsAFanAndEveryThirdSamplesTheTemperature) {
  std::vector<bool> sampled;
  sampled.reserve(9);
  for (int event = 0; event < 9; ++event) sampled.push_back(RunLumoReadingCycle(state_).TemperatureSampled);
  EXPECT_EQ(sampled, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
  EXPECT_EQ(state_.Temperature.Count, 3u);
  EXPECT_EQ(state_.Temperature.Samples[0], 40);
  EXPECT_EQ(state_.Temperature.Samples[2], 42);
  EXPECT_EQ(gFanReads, 9u);
}

TEST_F(LumoReadings, TheCycleReadsOnlyTheFansShownAndThenStartsAgain) {
  const UINTN shown =
      std::count_if(state_.Fans.begin(), state_.Fans.end(), [](const EasyFanRow &f) { return f.Shown; });
  ASSERT_EQ(shown, 8u);
  UINTN wrapped = 0;
  for (UINTN event = 0; event < 2 * shown; ++event)
    if (RunLumoReadingCycle(state_).FansWrapped) ++wrapped;
  EXPECT_EQ(wrapped, 2u);
  for (const EasyFanRow &fan : state_.Fans) EXPECT_EQ(fan.SpeedKnown, fan.Shown);
}

TEST_F(LumoReadings, FansTurnByTheirSpeedAndPumpsNeverTurn) {
  for (UINTN event = 0; event < 8; ++event) RunLumoReadingCycle(state_);
  EXPECT_EQ(FanIconFor(state_.Fans[0], true), FanIconLook::Turning);
  EXPECT_EQ(FanIconFor(state_.Fans[1], true), FanIconLook::TurningSlowly);  // 800 RPM
  EXPECT_EQ(FanIconFor(state_.Fans[0], false), FanIconLook::Still);
  for (UINTN pump : {4, 15, 16}) EXPECT_EQ(FanIconFor(state_.Fans[pump], true), FanIconLook::Pump) << pump;
  EXPECT_EQ(FanIconFor(state_.Fans[6], true), FanIconLook::NoSpeed) << "a fan never read";
}

TEST(LumoTemperatureHistory, AFullHistoryDropsItsOldestSample) {
  TemperatureHistory history;
  for (UINT16 degrees = 0; degrees < kTemperatureSamples + 2; ++degrees) PushTemperatureSample(history, degrees);
  EXPECT_EQ(history.Count, kTemperatureSamples);
  EXPECT_EQ(history.Samples.front(), 2);
  EXPECT_EQ(history.Samples.back(), kTemperatureSamples + 1);
}

// The CPU fan's preview reads the fan's record through its node, its
// curves in the preview's pixels, and takes the record again when an
// apply changed it.
class LumoFanChartTest : public UtilMachineTest {};

TEST_F(LumoFanChartTest, ThePreviewFollowsTheCpuFansRecord) {
  gScaleX = gScaleY = 1.0f;
  FanControlRecord &cpu = gFanControlRecords[0];
  cpu = FanControlRecord{};
  cpu.Mode = static_cast<UINT32>(FanMode::Manual);
  cpu.Manual = {{20, 35, 50, 65, 75}, {0, 64, 128, 191, 255}};
  SetupNode graph;
  LumoFanChart chart;
  ASSERT_TRUE(RefreshLumoFanChart(&graph, chart));
  auto drawn = [&graph] {
    FanControlRecord record = {};
    for (const PropertyRecord *p = graph.Properties; p != nullptr; p = p->Next)
      if (p->Id == static_cast<UINT32>(WidgetProperty::FanRecord)) CopyPropertyBlock(*p, &record, sizeof(record));
    return record;
  };
  // 236 x 143: x = 2.36 per degree, y = 1.43 per percent down from the top.
  const FanCurve manual = drawn().Manual;
  const auto values = [](const INT32(&v)[kFanCurvePoints]) { return std::vector<INT32>(v, v + kFanCurvePoints); };
  EXPECT_EQ(values(manual.Temperature), (std::vector<INT32>{47, 83, 118, 153, 177}));
  EXPECT_EQ(values(manual.Duty), (std::vector<INT32>{143, 107, 72, 36, 0}));
  EXPECT_FALSE(RefreshLumoFanChart(&graph, chart)) << "nothing changed";

  // An apply on the fan page: a new point and another mode.
  cpu.Manual.Temperature[2] = 60;
  cpu.Mode = static_cast<UINT32>(FanMode::Silent);
  EXPECT_TRUE(RefreshLumoFanChart(&graph, chart));
  EXPECT_EQ(drawn().Manual.Temperature[2], 142);
  EXPECT_EQ(drawn().Mode, static_cast<UINT32>(FanMode::Silent));
  FreePropertyList(&graph.Properties);
}

}  // namespace
