// The fan records made from the stored settings, what another driver finds
// of them, and a mode applied to a header: stored in the cached settings
// and programmed.
#include <gmock/gmock.h>

#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_programming.h"
#include "platform/pool.h"
#include "tests/board/fan_control/fan_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class FanDataTest : public FanControlTest {
 protected:
  void SetUp() override {
    FanControlTest::SetUp();
    FillDefaults();
    InstallSetupInterface();
  }

  FanSettingsRecord &Fan(UINTN k) { return Board().Settings.Fans[k]; }

  // The records another driver finds, from the newest install.
  const FanControlRecord *Published() {
    UINTN count = 0;
    EFI_HANDLE *handles = nullptr;
    EXPECT_EQ(gBS->LocateHandleBuffer(ByProtocol, &gFanControlDataProtocolGuid, nullptr, &count, &handles),
              EFI_SUCCESS);
    if (count == 0) return nullptr;
    void *interface = nullptr;
    EXPECT_EQ(gBS->HandleProtocol(handles[count - 1], &gFanControlDataProtocolGuid, &interface), EFI_SUCCESS);
    FreePool(handles);
    return static_cast<const FanControlRecord *>(interface);
  }

  UINTN PublishedHandles() { return Machine().HandlesWith(gFanControlDataProtocolGuid).size(); }
};

std::vector<INT32> Temperatures(const FanCurve &c) { return {std::begin(c.Temperature), std::end(c.Temperature)}; }
std::vector<INT32> Duties(const FanCurve &c) { return {std::begin(c.Duty), std::end(c.Duty)}; }

TEST_F(FanDataTest, AnotherDriverFindsTheFiveRecordsOfTheKindsInUse) {
  Fan(1).Control = static_cast<UINT8>(FanControl::Dc);
  Fan(1).Mode = static_cast<UINT8>(FanMode::Turbo);
  Fan(4).Control = static_cast<UINT8>(FanControl::Pwm);
  Fan(4).Mode = static_cast<UINT8>(FanMode::Silent);
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);

  const FanControlRecord *records = Published();
  ASSERT_NE(records, nullptr);
  for (UINTN k = 0; k < kFanHeaderCount; ++k) EXPECT_EQ(records[k].FanId, 14 + k);
  // Fan 15 runs DC: its DC curves, the DC minimum, and it may stop.
  EXPECT_EQ(records[1].OutputKind, 1u);
  EXPECT_EQ(records[1].Mode, 2u);
  EXPECT_EQ(records[1].MinimumDuty, 153u);
  EXPECT_EQ(records[1].FanOffOption, 1);
  EXPECT_THAT(Temperatures(records[1].Standard), ElementsAre(40, 50, 60, 70, 80));
  EXPECT_THAT(Duties(records[1].Standard), ElementsAre(102, 140, 180, 220, 255));
  EXPECT_THAT(Temperatures(records[1].Turbo), ElementsAre(40, 47, 60, 70, 80));
  EXPECT_THAT(Temperatures(records[1].Silent), ElementsAre(40, 50, 60, 70, 82));
  // The processor fan runs PWM with the fixed full-speed curve.
  EXPECT_EQ(records[0].OutputKind, 0u);
  EXPECT_EQ(records[0].MinimumDuty, 51u);
  EXPECT_EQ(records[0].FanOffOption, 0);
  EXPECT_THAT(Temperatures(records[0].Turbo), ElementsAre(25, 45, 60, 70, 80));
  EXPECT_THAT(Temperatures(records[0].Silent), ElementsAre(30, 45, 64, 70, 80));
  EXPECT_THAT(Temperatures(records[0].FullSpeed), ElementsAre(0, 100, 100, 100, 100));
  EXPECT_THAT(Duties(records[0].FullSpeed), ElementsAre(255, 255, 255, 255, 255));
  EXPECT_EQ(records[0].FirstManualTemperature, 20u);
  EXPECT_EQ(records[4].Mode, 1u);

  // Each preparation installs the records again, on a handle of its own.
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  EXPECT_EQ(PublishedHandles(), 2u);
}

TEST_F(FanDataTest, OutputKindAndModeFromTheControlByte) {
  StoreHeaderFeatures({0, 1, 1, 1, 1, 0});
  struct Case {
    UINTN Fan;
    FanControl Control;
    UINT8 Mode;
    UINT32 Kind, RecordMode;
  };
  const Case cases[] = {
      {0, FanControl::FullSpeed, 3, 0, 4},           // full speed whatever byte 1 holds
      {1, FanControl::FullSpeed, 1, 1, 4},           // DC by the header features
      {2, FanControl::FromHeaderFeatures, 3, 1, 3},  //
      {3, FanControl::Pwm, 2, 0, 2},                 // PWM although the header could run DC
      {4, FanControl::Dc, 0, 1, 0},
  };
  for (const Case &c : cases) {
    Fan(c.Fan).Control = static_cast<UINT8>(c.Control);
    Fan(c.Fan).Mode = c.Mode;
  }
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  for (const Case &c : cases) {
    EXPECT_EQ(gFanControlRecords[c.Fan].OutputKind, c.Kind) << "fan " << c.Fan;
    EXPECT_EQ(FanWorkingRecord(c.Fan, FanOutputKind::Pwm).Mode, c.RecordMode) << "fan " << c.Fan;
    EXPECT_EQ(FanWorkingRecord(c.Fan, FanOutputKind::Dc).Mode, c.RecordMode) << "fan " << c.Fan;
  }
}

// A damaged "Zephy" names a mode no page stores: the fan runs, and the page
// shows, the standard curve.
TEST_F(FanDataTest, AStoredModeNoPageStoresIsTheStandardCurve) {
  for (const UINT8 mode : {UINT8{4}, UINT8{249}}) {
    Fan(1).Control = static_cast<UINT8>(FanControl::Pwm);
    Fan(1).Mode = mode;
    ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
    EXPECT_EQ(gFanControlRecords[1].Mode, static_cast<UINT32>(FanMode::Standard)) << "mode byte " << int{mode};
  }
}

TEST_F(FanDataTest, WithoutHeaderFeaturesTheAutomaticControlIsPwm) {
  Fan(2).Control = static_cast<UINT8>(FanControl::FromHeaderFeatures);
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  EXPECT_EQ(gFanControlRecords[2].OutputKind, 0u);
}

// The measured lowest duty replaces the minimum of the kind in use only;
// the manual curve starts there.
TEST_F(FanDataTest, CalibrationGivesTheMinimumDuty) {
  StoreCalibration({40, 30, 0, 0, 0, 0, 0});
  Fan(1).Control = static_cast<UINT8>(FanControl::Dc);
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  EXPECT_EQ(gFanControlRecords[0].MinimumDuty, 102u);
  EXPECT_EQ(gFanControlRecords[0].Manual.Duty[0], 102);
  EXPECT_EQ(FanWorkingRecord(0, FanOutputKind::Dc).MinimumDuty, 153u);
  EXPECT_EQ(gFanControlRecords[1].MinimumDuty, 77u);
  EXPECT_EQ(FanWorkingRecord(1, FanOutputKind::Pwm).MinimumDuty, 51u);
}

TEST_F(FanDataTest, ManualCurveFromTheStoredPointsOfEachKind) {
  FanSettingsRecord &z = Fan(3);
  z.Point1Temperature[0] = 30, z.Point2Temperature[0] = 50, z.Point3Temperature[0] = 65;
  z.Point1Percent[0] = 40, z.Point2Percent[0] = 60, z.Point3Percent[0] = 90;
  z.Point1Temperature[1] = 10, z.Point2Temperature[1] = 10, z.Point3Temperature[1] = 90;
  z.FanOff = 1;
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  const FanControlRecord &pwm = FanWorkingRecord(3, FanOutputKind::Pwm);
  EXPECT_THAT(Temperatures(pwm.Manual), ElementsAre(20, 30, 50, 65, 75));
  EXPECT_THAT(Duties(pwm.Manual), ElementsAre(51, 102, 153, 230, 255));
  EXPECT_EQ(pwm.FanOff, 0);
  const FanControlRecord &dc = FanWorkingRecord(3, FanOutputKind::Dc);
  EXPECT_THAT(Temperatures(dc.Manual), ElementsAre(20, 20, 25, 75, 75));
  EXPECT_EQ(dc.FanOff, 1);
}

TEST(ClampManualCurveTest, TemperaturesInOrderAndApart) {
  struct Case {
    std::array<INT32, 5> In, Out;
  };
  const Case cases[] = {
      {{20, 10, 10, 90, 90}, {20, 20, 25, 75, 75}},
      {{0, 30, 50, 70, 75}, {20, 30, 50, 70, 75}},
      {{20, 70, 72, 74, 80}, {20, 64, 69, 74, 75}},
  };
  for (const Case &c : cases) {
    FanCurve curve;
    std::copy(c.In.begin(), c.In.end(), curve.Temperature);
    ClampManualCurve(curve, 20);
    EXPECT_THAT(Temperatures(curve), ElementsAreArray(c.Out));
  }
}

TEST_F(FanDataTest, WithoutEitherVariableNothingIsMadeOrInstalled) {
  for (bool settings : {false, true}) {
    Board().HasSettings = settings;
    Board().HasDefaults = !settings;
    EXPECT_EQ(InitZephyData(), EFI_NOT_FOUND);
  }
  EXPECT_EQ(PublishedHandles(), 0u);
}

// No form of the board keeps the default curves in the cache: they come
// from the platform's variable.
TEST_F(FanDataTest, DefaultCurvesFromTheVariableWhenTheCacheHasNone) {
  Board().HasDefaults = false;
  FanDefaults stored = Board().Defaults;
  stored.Curves[2][0].Temperature[0] = 33;
  ASSERT_EQ(gRT->SetVariable(kFanDefaultsName, &kFanSettingsGuid, 7, sizeof(stored), &stored), EFI_SUCCESS);
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  EXPECT_EQ(gFanControlRecords[2].Standard.Temperature[0], 33);
  EXPECT_EQ(gFanControlRecords[1].Standard.Temperature[0], 30);
}

class ApplyFanModeTest : public FanDataTest {
 protected:
  void SetUp() override {
    FanDataTest::SetUp();
    InstallController();
    ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  }
};

// A manual curve is kept as drawn and stored in percent: point 3 at most
// 75 degrees in the settings, point 1 not below the minimum duty, point 3
// full when below it.
TEST_F(ApplyFanModeTest, ManualCurveIsStoredAndProgrammed) {
  Fan(2).Control = static_cast<UINT8>(FanControl::Dc);
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  const UINT32 points[10] = {20, 30, 50, 80, 75, 153, 40, 128, 20, 255};
  ApplyFanMode(16, static_cast<UINT32>(FanMode::Manual), points, 1, 1);
  const FanSettingsRecord &z = Fan(2);
  EXPECT_EQ(z.Control, static_cast<UINT8>(FanControl::Dc));
  EXPECT_EQ(z.Mode, 3);
  EXPECT_EQ(z.FanOff, 1);
  EXPECT_THAT(std::vector<UINT8>({z.Point1Temperature[1], z.Point2Temperature[1], z.Point3Temperature[1]}),
              ElementsAre(30, 50, 75));
  // 40 is below the DC minimum of 153 (60 %); 20 is below it too.
  EXPECT_THAT(std::vector<UINT8>({z.Point1Percent[1], z.Point2Percent[1], z.Point3Percent[1]}),
              ElementsAre(60, 50, 100));
  EXPECT_EQ(z.Point1Temperature[0], 0);  // the PWM points stay
  EXPECT_EQ(FanWorkingRecord(2, FanOutputKind::Dc).Manual.Temperature[3], 80);
  EXPECT_EQ(gFanControlRecords[2].Manual.Temperature[3], 80);
  EXPECT_EQ(gFanControlRecords[2].FanOff, 1);
  EXPECT_EQ(gFanControlRecords[2].Mode, 3u);
  // Programmed from the curve as drawn: channel 3, full-speed temperature 80.
  EXPECT_NE(std::find(Board().Log.begin(), Board().Log.end(), W(0, 0x72, 80)), Board().Log.end());
  EXPECT_EQ(Board().Log.back(), W(0, 0x70, 30));
}

TEST_F(ApplyFanModeTest, ProfilesAndFullSpeedSetTheControlByte) {
  struct Case {
    FanMode Mode;
    UINT8 IsDc;
    UINT8 Control, StoredMode;
  };
  const Case cases[] = {
      {FanMode::Turbo, 0, 3, 2},
      {FanMode::Silent, 1, 2, 1},
      {FanMode::FullSpeed, 1, 0, 1},  // the mode byte keeps the last profile
  };
  for (const Case &c : cases) {
    ApplyFanMode(15, static_cast<UINT32>(c.Mode), nullptr, c.IsDc, 0);
    EXPECT_EQ(Fan(1).Control, c.Control) << static_cast<int>(c.Mode);
    EXPECT_EQ(Fan(1).Mode, c.StoredMode) << static_cast<int>(c.Mode);
    EXPECT_EQ(gFanControlRecords[1].Mode, static_cast<UINT32>(c.Mode));
  }
  EXPECT_EQ(Board().Log.back(), W(0, 0x6B, 0xFF));
}

TEST_F(FanDataTest, ApplyingWithoutTheControllerDoesNothing) {
  ASSERT_EQ(InitZephyData(), EFI_SUCCESS);
  const UINT32 points[10] = {20, 30, 50, 70, 75, 51, 100, 150, 200, 255};
  ApplyFanMode(15, static_cast<UINT32>(FanMode::Manual), points, 0, 0);
  ApplyFanMode(15, static_cast<UINT32>(FanMode::Turbo), nullptr, 1, 0);
  EXPECT_EQ(Fan(1).Control, 0);
  EXPECT_EQ(Fan(1).Mode, 0);
  EXPECT_EQ(gFanControlRecords[1].Mode, static_cast<UINT32>(FanMode::FullSpeed));
  EXPECT_EQ(gFanControlRecords[1].Manual.Temperature[1], 20);
}

}  // namespace
