/*
 * Simulates the board's fan controller and its cached setup data, so that fan code under test
 * makes ordinary protocol calls while the test sees and sets the state behind them. The protocol
 * functions get no context argument, so they find the current test's board through gBoard. SetUp
 * makes a new board for each test, which then fills it and installs the protocols it wants
 * present. The Store methods write variables through gRT and leave the board alone.
 */
#include "tests/board/fan_control/fan_fixture.h"

#include <cstring>
#include <ostream>

#include "board/fan_control/fan_programming.h"
#include "board/performance/cached_setup_variables.h"
#include "platform/services.h"

namespace {

FanBoard *gBoard = nullptr;

EFI_STATUS EFIAPI ReadRegister(UINT8 bank, UINT8 reg, UINT8 *value) {
  *value = gBoard->Banks.at(bank)[reg];
  // Logged after the read, so the entry holds the value the caller got: a register holding 0x85
  // gives R(bank, reg, 0x85).
  gBoard->Log.push_back(R(bank, reg, *value));
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI WriteRegister(UINT8 bank, UINT8 reg, UINT8 value) {
  gBoard->Banks.at(bank)[reg] = value;
  gBoard->Log.push_back(W(bank, reg, value));
  return EFI_SUCCESS;
}
FanControllerAccessProtocol gController = {{}, ReadRegister, WriteRegister};

EFI_STATUS EFIAPI FindVariableByName(const CHAR16 *name, const EFI_GUID *guid, UINT8 **buffer, UINT64 *size) {
  if (std::memcmp(guid, &kFanSettingsGuid, sizeof(EFI_GUID)) != 0) return EFI_NOT_FOUND;
  const std::u16string wanted(name);
  // The caller gets a pointer into the board, not a copy, so what it writes through the buffer
  // shows in Board().Settings. With HasSettings false the lookup ends in EFI_NOT_FOUND.
  if (wanted == kFanSettingsName && gBoard->HasSettings) {
    *buffer = reinterpret_cast<UINT8 *>(&gBoard->Settings);
    *size = sizeof(FanSettings);
    return EFI_SUCCESS;
  }
  if (wanted == kFanDefaultsName && gBoard->HasDefaults) {
    *buffer = reinterpret_cast<UINT8 *>(&gBoard->Defaults);
    *size = sizeof(FanDefaults);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}
SetupInterfaceProtocol gSetupInterfaceInstance = {.FindVariableByName = FindVariableByName};

void Install(const EFI_GUID &guid, void *interface) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
}

constexpr UINT32 kStoredAttributes = 7;

}  // namespace

std::ostream &operator<<(std::ostream &out, const RegisterAccess &a) {
  // The casts keep a UINT8 from printing as a character; std::dec restores the base for whatever
  // is printed next.
  return out << (a.Write ? "W(" : "R(") << int(a.Bank) << ", 0x" << std::hex << int(a.Register) << ", 0x"
             << int(a.Value) << std::dec << ")";
}

void FanControlTest::SetUp() {
  UtilMachineTest::SetUp();
  gBoard = new FanBoard;
  // These globals outlive a test, so a pointer set during the previous one is dropped here.
  gSetupInterface = nullptr;
  gFanController = nullptr;
}

void FanControlTest::TearDown() {
  delete gBoard;
  gBoard = nullptr;
  UtilMachineTest::TearDown();
}

FanBoard &FanControlTest::Board() { return *gBoard; }

void FanControlTest::InstallController() { Install(gFanControllerAccessProtocolGuid, &gController); }
void FanControlTest::InstallSetupInterface() { Install(gSetupInterfaceProtocolGuid, &gSetupInterfaceInstance); }

void FanControlTest::StoreCalibration(std::array<UINT8, kFanCalibrationSize> percent) {
  ASSERT_EQ(
      gRT->SetVariable(kFanCalibrationName, &kFanCalibrationGuid, kStoredAttributes, percent.size(), percent.data()),
      EFI_SUCCESS);
}

void FanControlTest::StoreHeaderFeatures(std::array<UINT8, kFanHeaderFeaturesSize> dc) {
  ASSERT_EQ(gRT->SetVariable(kFanHeaderFeaturesName, &kFanSettingsGuid, kStoredAttributes, dc.size(), dc.data()),
            EFI_SUCCESS);
}

void FanControlTest::FillDefaults() {
  for (auto &header : Board().Defaults.Curves) {
    header[0] = {{30, 45, 60, 70, 80}, {60, 120, 200, 230}};   // PWM
    header[1] = {{40, 50, 60, 70, 80}, {102, 140, 180, 220}};  // DC
  }
  Board().Defaults.TurboOffsets[0][0] = 5;
  Board().Defaults.TurboOffsets[1][1] = 3;
  Board().Defaults.SilentOffsets[0][2] = 4;
  Board().Defaults.SilentOffsets[1][4] = 2;
}
