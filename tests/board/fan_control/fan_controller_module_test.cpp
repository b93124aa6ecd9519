// The reference board's fan controller module as the setup meets it: the
// fan variables written on the first start and kept after, the register
// access with its tachometers, and a measurement stored on request.
#include <gtest/gtest.h>

#include "board/fan_control/fan_data.h"
#include "board/fan_control/fan_settings.h"
#include "platform/uefi/protocols/fan_control.h"
#include "tests/engine_util/util_machine_test.h"

EFI_STATUS EFIAPI FanControllerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

namespace {

class FanControllerModuleTest : public UtilMachineTest {
 protected:
  FanControllerAccessProtocol *Controller() {
    void *found = nullptr;
    EXPECT_EQ(gBS->LocateProtocol(&gFanControllerAccessProtocolGuid, nullptr, &found), EFI_SUCCESS);
    return static_cast<FanControllerAccessProtocol *>(found);
  }
};

TEST_F(FanControllerModuleTest, FirstStartWritesTheFanVariablesAndKeepsThemAfter) {
  const UINT8 mine[kFanHeaderFeaturesSize] = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(gRT->SetVariable(kFanHeaderFeaturesName, &kFanSettingsGuid, 7, sizeof(mine), mine), EFI_SUCCESS);
  ASSERT_EQ(FanControllerEntry(nullptr, ST()), EFI_SUCCESS);
  EXPECT_EQ(Stored(kFanDefaultsName, kFanSettingsGuid).size(), sizeof(FanDefaults));
  const std::vector<UINT8> settings = Stored(kFanSettingsName, kFanSettingsGuid);
  ASSERT_EQ(settings.size(), sizeof(FanSettings));
  EXPECT_EQ(settings[0], static_cast<UINT8>(FanControl::FromHeaderFeatures));
  EXPECT_EQ(Stored(kFanHeaderFeaturesName, kFanSettingsGuid), std::vector<UINT8>(mine, mine + sizeof(mine)));
  EXPECT_EQ(Stored(kFanCalibrationName, kFanCalibrationGuid).size(), kFanCalibrationSize);
}

TEST_F(FanControllerModuleTest, RegistersKeepWhatIsWrittenAndTachometersCount) {
  ASSERT_EQ(FanControllerEntry(nullptr, ST()), EFI_SUCCESS);
  FanControllerAccessProtocol *controller = Controller();
  ASSERT_NE(controller, nullptr);
  UINT8 value = 0;
  EXPECT_EQ(controller->Write(2, 0x21, 0x9C), EFI_SUCCESS);
  EXPECT_EQ(controller->Read(2, 0x21, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 0x9C);
  // The processor fan at full duty: its 2200 RPM, as a count wanders.
  controller->Write(0, 0x63, 0xFF);
  for (int reading = 0; reading < 20; ++reading) {
    UINT8 low = 0, high = 0;
    controller->Read(1, 0, &low);
    controller->Read(1, 1, &high);
    EXPECT_NEAR(low | high << 8, 2200, 15);
  }
  // A channel without a fan counts nothing.
  UINT8 low = 1, high = 1;
  controller->Read(1, 8, &low);
  controller->Read(1, 9, &high);
  EXPECT_EQ(low | high << 8, 0);
  EXPECT_NE(controller->Write(1, 0, 0), EFI_SUCCESS);
}

TEST_F(FanControllerModuleTest, TheOptimiseRequestStoresNewMeasurements) {
  ASSERT_EQ(FanControllerEntry(nullptr, ST()), EFI_SUCCESS);
  const UINT8 old[kFanCalibrationSize] = {50, 50, 50, 50, 50, 0, 0};
  ASSERT_EQ(gRT->SetVariable(kFanCalibrationName, &kFanCalibrationGuid, 7, sizeof(old), old), EFI_SUCCESS);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gFanOptimizeRequestProtocolGuid, EFI_NATIVE_INTERFACE, nullptr),
            EFI_SUCCESS);
  // Each fan's stall duty and a margin above it.
  EXPECT_EQ(Stored(kFanCalibrationName, kFanCalibrationGuid), (std::vector<UINT8>{22, 30, 32, 32, 26, 0, 0}));
}

}  // namespace
