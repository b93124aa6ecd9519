// The reference board's fan controller under the setup's programming: a
// fan turns as the curve loaded for its mode says.
#include <gtest/gtest.h>

#include "board/fan_control/fan_programming.h"
#include "reference_board/fan_controller/fan_chip.h"

namespace {

board::FanChip *gChip = nullptr;
EFI_STATUS EFIAPI ChipRead(UINT8 bank, UINT8 reg, UINT8 *value) {
  return gChip->Read(bank, reg, value) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}
EFI_STATUS EFIAPI ChipWrite(UINT8 bank, UINT8 reg, UINT8 value) {
  return gChip->Write(bank, reg, value) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}
FanControllerAccessProtocol gChipAccess = {{}, ChipRead, ChipWrite};

class FanChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gChip = &chip_;
    gFanController = &gChipAccess;
  }
  void TearDown() override { gFanController = nullptr; }

  board::FanChip chip_;
};

FanControlRecord Record(UINT32 fanId, FanOutputKind kind) {
  FanControlRecord record;
  record.FanId = fanId;
  record.OutputKind = static_cast<UINT32>(kind);
  record.Standard = {{30, 50, 70, 75, 80}, {64, 128, 200, 230, 255}};
  record.Manual = {{20, 40, 55, 70, 75}, {51, 77, 128, 230, 255}};
  return record;
}

TEST_F(FanChipTest, DutyFollowsTheLoadedCurve) {
  struct Case {
    UINT32 FanId;
    FanOutputKind Kind;
    FanMode Mode;
    UINT8 FanOff;
    INT32 Temperature;
    UINT8 Channel, Duty;
  };
  const Case cases[] = {
      // Two PWM segments: 64 up to 128 over 30-50 degrees (25 eighths a
      // degree), on to full at 70 (50 eighths).
      {15, FanOutputKind::Pwm, FanMode::Standard, 0, 25, 2, 64},
      {15, FanOutputKind::Pwm, FanMode::Standard, 0, 40, 2, 95},
      {15, FanOutputKind::Pwm, FanMode::Standard, 0, 60, 2, 188},
      {15, FanOutputKind::Pwm, FanMode::Standard, 0, 70, 2, 255},
      // One DC line: 64 at 30 to full at 50.
      {16, FanOutputKind::Dc, FanMode::Standard, 0, 40, 3, 159},
      {18, FanOutputKind::Pwm, FanMode::FullSpeed, 0, 25, 6, 255},
      // Manual points (40, 77), (55, 128), (70, 230), slopes 27 and 54 eighths a degree; with fan off the fan
      // stands below the first.
      {17, FanOutputKind::Dc, FanMode::Manual, 0, 30, 4, 77},
      {17, FanOutputKind::Dc, FanMode::Manual, 1, 30, 4, 0},
      {17, FanOutputKind::Dc, FanMode::Manual, 1, 55, 4, 127},
      {17, FanOutputKind::Dc, FanMode::Manual, 1, 60, 4, 160},
  };
  for (const Case &c : cases) {
    chip_ = board::FanChip();
    ProgramFan(Record(c.FanId, c.Kind), static_cast<UINT32>(c.Mode), c.FanOff);
    EXPECT_EQ(chip_.Duty(c.Channel, c.Temperature), c.Duty) << "fan " << c.FanId << " at " << c.Temperature;
  }
}

TEST_F(FanChipTest, SpeedRisesWithTheDutyAndStallsBelowTheFansMinimum) {
  ProgramFan(Record(14, FanOutputKind::Pwm), static_cast<UINT32>(FanMode::Standard), 0);
  EXPECT_LT(chip_.Speed(1, 35), chip_.Speed(1, 60));
  ProgramFan(Record(14, FanOutputKind::Pwm), static_cast<UINT32>(FanMode::FullSpeed), 0);
  const UINT32 full = chip_.Speed(1, 35);
  EXPECT_GT(full, chip_.Speed(2, 35));  // the others still at their power-on duty
  chip_.Write(0, 0x63, 20);             // below the processor fan's 18 %
  chip_.Write(0, 0x15, 0);
  EXPECT_EQ(chip_.Speed(1, 35), 0u);
}

}  // namespace
