#include "ui/runtime/timing/millisecond_clock.h"

#include "tests/ui/timing/timing_machine_test.h"

namespace {

class Clock : public TimingMachineTest {
 protected:
  void SetUp() override {
    gST = nullptr;
    RecordImageServices(nullptr, ST());
    gTscTicksPerSecond = 0;
  }
};

TEST_F(Clock, ConvertsCounterValuesAtTheMeasuredRate) {
  Machine().Hardware().SetTscFrequency(3'000'000'000);
  struct Case {
    UINT64 Ticks;
    UINT64 Milliseconds;
  };
  const Case cases[] = {
      {0, 0},
      {2'999'999'999, 999},  // rounded down
      {4'500'000'000, 1500},
      {3'000'000, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(TscToMilliseconds(c.Ticks), c.Milliseconds) << c.Ticks;
  EXPECT_EQ(GetTscTicksPerSecond(), 3'000'000'000u);
}

TEST_F(Clock, HugeCounterValuesDoNotOverflow) {
  Machine().Hardware().SetTscFrequency(3'000'000'000);
  for (UINT64 ticks : {UINT64{1} << 62, ~UINT64{0}, UINT64{123'456'789'012'345'678}}) {
    const unsigned __int128 exact = static_cast<unsigned __int128>(ticks) * 1000 / 3'000'000'000u;
    EXPECT_EQ(TscToMilliseconds(ticks), static_cast<UINT64>(exact)) << ticks;
  }
}

TEST_F(Clock, RateIsMeasuredOnceWithOneMillisecondStall) {
  Machine().Hardware().SetTscFrequency(2'000'000'000);
  const size_t stallsBefore = Machine().Calls("Stall");
  GetTscTicksPerSecond();
  const UINT64 start = CurrentMilliseconds();
  AdvanceMs(250);
  EXPECT_EQ(CurrentMilliseconds() - start, 250u);
  Machine().Hardware().SetTscFrequency(1'000'000'000);
  EXPECT_EQ(GetTscTicksPerSecond(), 2'000'000'000u);
  EXPECT_EQ(Machine().Calls("Stall") - stallsBefore, 1u);
}

}  // namespace
