// The controller's view of each fan mode: the exact accesses, in order,
// worked out from the controller's register map by hand.
#include <gmock/gmock.h>

#include "board/fan_control/fan_programming.h"
#include "tests/board/fan_control/fan_fixture.h"
#include "tests/firmware/simulated_hardware.h"

namespace {

using ::testing::ElementsAreArray;

FanControlRecord Record(UINT32 fanId, FanOutputKind kind) {
  FanControlRecord record;
  record.FanId = fanId;
  record.OutputKind = static_cast<UINT32>(kind);
  record.Standard = {{30, 45, 60, 70, 80}, {60, 120, 200, 230, 255}};
  record.Silent = {{34, 49, 64, 74, 84}, {60, 120, 200, 230, 255}};
  record.Turbo = {{26, 41, 56, 66, 76}, {60, 120, 200, 230, 255}};
  record.Manual = {{20, 30, 50, 70, 75}, {51, 80, 160, 230, 255}};
  return record;
}

class FanProgrammingTest : public FanControlTest {
 protected:
  void SetUp() override {
    FanControlTest::SetUp();
    InstallController();
    void *found = nullptr;
    ASSERT_EQ(gBS->LocateProtocol(&gFanControllerAccessProtocolGuid, nullptr, &found), EFI_SUCCESS);
    gFanController = static_cast<FanControllerAccessProtocol *>(found);
  }
};

TEST(FanSlopeCodeTest, EighthsOfADutyStepPerDegree) {
  struct Case {
    INT32 Rise, Over, Code;
  };
  for (const Case c : {Case{100, 20, 40}, Case{255, 8, 255}, Case{1, 3, 2}, Case{135, 15, 72}, Case{70, 20, 28}})
    EXPECT_EQ(FanSlopeCode(c.Rise, c.Over), c.Code) << c.Rise << " over " << c.Over;
}

// The processor fan (channel 1) goes to full speed without touching its
// enable register, its second segment's start or the latch.
TEST_F(FanProgrammingTest, FullSpeedWritesOnlyTheDutyAndClearsTheSecondSegment) {
  ProgramFan(Record(14, FanOutputKind::Pwm), static_cast<UINT32>(FanMode::FullSpeed), 0);
  EXPECT_THAT(Board().Log,
              ElementsAreArray({W(2, 0x11, 0), W(2, 0x15, 0), W(2, 0x19, 0), W(0, 0x60, 0x80), W(0, 0x63, 0xFF)}));
}

// A PWM chassis fan (channel 2) on its standard curve: two segments, the
// slope register's top bit kept, the enable bit set and the latch pulsed.
TEST_F(FanProgrammingTest, PwmProfileLoadsTwoSegments) {
  Board().Banks[0][0x6C] = 0x85;
  Board().Banks[0][0x16] = 0x01;
  Board().Banks[0][0x0A] = 0x11;
  ProgramFan(Record(15, FanOutputKind::Pwm), static_cast<UINT32>(FanMode::Standard), 0);
  EXPECT_THAT(Board().Log, ElementsAreArray({W(2, 0x21, 0), W(2, 0x25, 0), W(2, 0x29, 0), W(0, 0x68, 0x80),
                                             W(0, 0x69, 30), W(0, 0x6A, 60), W(0, 0x6B, 60), R(0, 0x6C, 0x85),
                                             W(0, 0x6C, 0x80 | 32), W(0, 0x6D, 0), W(2, 0x20, 45),
                                             W(2, 0x21, 0x80 | 72), W(2, 0x23, 0), R(0, 0x16, 0x01), W(0, 0x16, 0x81),
                                             R(0, 0x0A, 0x11), W(0, 0x0A, 0x91), R(0, 0x0A, 0x91), W(0, 0x0A, 0x11)}));
}

// A DC header runs one line from the first point to full duty at the
// second: channel 3 of the second chassis fan.
TEST_F(FanProgrammingTest, DcProfileLoadsOneSegment) {
  FanControlRecord record = Record(16, FanOutputKind::Dc);
  record.Standard = {{40, 70, 80, 85, 90}, {102, 200, 220, 240, 255}};
  ProgramFan(record, static_cast<UINT32>(FanMode::Standard), 0);
  EXPECT_THAT(Board().Log, ElementsAreArray({W(2, 0x31, 0), W(2, 0x35, 0), W(2, 0x39, 0), W(0, 0x70, 0x80),
                                             W(0, 0x71, 40), W(0, 0x72, 70), W(0, 0x73, 102), R(0, 0x74, 0),
                                             W(0, 0x74, 40), W(0, 0x75, 0), R(0, 0x17, 0), W(0, 0x17, 0x80),
                                             R(0, 0x0A, 0), W(0, 0x0A, 0x80), R(0, 0x0A, 0x80), W(0, 0x0A, 0)}));
}

// The pump (channel 6) sits apart from the others' blocks; a manual curve
// loads its three inner points, and the fan-off option restarts the curve
// at the first of them.
TEST_F(FanProgrammingTest, ManualCurveOnThePumpWithFanOff) {
  ProgramFan(Record(18, FanOutputKind::Dc), static_cast<UINT32>(FanMode::Manual), 1);
  EXPECT_THAT(Board().Log,
              ElementsAreArray({W(2, 0x61, 0), W(2, 0x65, 0), W(2, 0x69, 0), W(0, 0xA8, 0x80), W(0, 0xA9, 30),
                                W(0, 0xAA, 70), W(0, 0xAB, 80), R(0, 0xAC, 0), W(0, 0xAC, 32), W(2, 0x60, 50),
                                W(2, 0x61, 0x80 | 28), W(2, 0x63, 0), R(0, 0x92, 0), W(0, 0x92, 0x80), R(0, 0x0A, 0),
                                W(0, 0x0A, 0x80), R(0, 0x0A, 0x80), W(0, 0x0A, 0), W(0, 0xA8, 30)}));
}

// Each profile takes its own curve, and the control register after a
// manual curve: the processor fan's always 0x80, another's the first point
// only with fan off. The fourth chassis block is channel 4's (0x78, enable
// 0x1E).
TEST_F(FanProgrammingTest, ModesPickTheirCurvesAndControl) {
  struct Case {
    UINT32 FanId;
    FanMode Mode;
    UINT8 FanOff;
    RegisterAccess First;  // the curve block's start temperature
    RegisterAccess Enable;
    RegisterAccess Last;
  };
  const Case cases[] = {
      {15, FanMode::Silent, 0, W(0, 0x69, 34), W(0, 0x16, 0x80), W(0, 0x0A, 0)},
      {15, FanMode::Turbo, 0, W(0, 0x69, 26), W(0, 0x16, 0x80), W(0, 0x0A, 0)},
      {17, FanMode::Standard, 0, W(0, 0x79, 30), W(0, 0x1E, 0x80), W(0, 0x0A, 0)},
      {14, FanMode::Manual, 1, W(0, 0x61, 30), W(0, 0x15, 0x80), W(0, 0x60, 0x80)},
      {17, FanMode::Manual, 0, W(0, 0x79, 30), W(0, 0x1E, 0x80), W(0, 0x78, 0x80)},
      {17, FanMode::Manual, 1, W(0, 0x79, 30), W(0, 0x1E, 0x80), W(0, 0x78, 30)},
  };
  for (const Case &c : cases) {
    Board().Log.clear();
    Board().Banks = {};
    ProgramFan(Record(c.FanId, FanOutputKind::Pwm), static_cast<UINT32>(c.Mode), c.FanOff);
    const auto &log = Board().Log;
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[4], c.First) << c.FanId << " mode " << static_cast<int>(c.Mode);
    EXPECT_NE(std::find(log.begin(), log.end(), c.Enable), log.end()) << c.FanId;
    EXPECT_EQ(log.back(), c.Last) << c.FanId << " mode " << static_cast<int>(c.Mode);
  }
}

// The slope register gets the slope of a segment: a steep first manual
// segment is limited and makes the second the steepest too; a falling one
// gets none, in a manual curve and in a profile alike.
TEST_F(FanProgrammingTest, SteepAndFallingSegments) {
  struct Case {
    FanMode Mode;
    FanCurve Curve;
    UINT8 FirstSlope, SecondSlope;
  };
  const Case cases[] = {
      {FanMode::Manual, {{20, 25, 30, 70, 75}, {0, 0, 255, 255, 255}}, 127, 0x80 | 127},
      {FanMode::Manual, {{20, 25, 30, 70, 75}, {0, 0, 79, 79, 255}}, 126, 0x80 | 0},
      {FanMode::Manual, {{20, 30, 50, 70, 75}, {0, 200, 100, 230, 255}}, 0, 0x80 | 52},
      {FanMode::Manual, {{20, 30, 50, 70, 75}, {0, 100, 200, 150, 255}}, 40, 0x80 | 0},
      {FanMode::Standard, {{30, 45, 60, 70, 80}, {200, 120, 200, 230, 255}}, 0, 0x80 | 72},
      {FanMode::Standard, {{30, 45, 50, 70, 80}, {0, 0, 200, 230, 255}}, 0, 0x80 | 127},
  };
  for (const Case &c : cases) {
    Board().Log.clear();
    FanControlRecord record = Record(15, FanOutputKind::Pwm);
    (c.Mode == FanMode::Manual ? record.Manual : record.Standard) = c.Curve;
    ProgramFan(record, static_cast<UINT32>(c.Mode), 0);
    const auto &log = Board().Log;
    const auto slope = std::find_if(
        log.begin(), log.end(), [](const RegisterAccess &a) { return a.Write && a.Bank == 0 && a.Register == 0x6C; });
    const auto second = std::find_if(log.begin(), log.end(), [](const RegisterAccess &a) {
      return a.Write && a.Bank == 2 && a.Register == 0x21 && a.Value != 0;
    });
    ASSERT_NE(slope, log.end());
    ASSERT_NE(second, log.end());
    EXPECT_EQ(slope->Value, c.FirstSlope) << "curve " << &c - cases;
    EXPECT_EQ(second->Value, c.SecondSlope) << "curve " << &c - cases;
  }
}

TEST_F(FanProgrammingTest, UnknownFanOrModeWritesNothing) {
  ProgramFan(Record(19, FanOutputKind::Pwm), static_cast<UINT32>(FanMode::Standard), 0);
  ProgramFan(Record(15, FanOutputKind::Pwm), 5, 0);
  EXPECT_TRUE(Board().Log.empty());
}

TEST_F(FanControlTest, HeaderModeBitsInBothDwords) {
  Machine().Hardware().AddMmio(kFanHeaderOutputRegister, 0x10);
  std::vector<UINT8> &bytes = *Machine().Hardware().MmioBytes(kFanHeaderOutputRegister);
  auto dword = [&bytes](UINTN offset) {
    return UINT32(bytes[offset]) | UINT32(bytes[offset + 1]) << 8 | UINT32(bytes[offset + 2]) << 16 |
           UINT32(bytes[offset + 3]) << 24;
  };
  bytes[8] = 0xFF;
  SetFanHeaderMode(1, static_cast<UINT8>(FanHeaderKind::Dc));
  EXPECT_EQ(dword(0), 1u << 3);
  EXPECT_EQ(dword(8), 0xFFu & ~(1u << 3));
  SetFanHeaderMode(4, static_cast<UINT8>(FanHeaderKind::Pwm));
  EXPECT_EQ(dword(0), (1u << 3) | (1u << 2));
  EXPECT_EQ(dword(8), 0xFFu & ~(1u << 3));
  SetFanHeaderMode(9, static_cast<UINT8>(FanHeaderKind::Dc));  // another header: bit 3
  SetFanHeaderMode(0, 1);                                      // no such kind
  EXPECT_EQ(dword(0), (1u << 3) | (1u << 2));
  EXPECT_EQ(dword(8), 0xFFu & ~(1u << 3));
}

}  // namespace
