// A board with a fan controller that records every access and keeps its
// registers, and the fan settings and default curves in the engine's
// cache, which the tests fill.
#pragma once

#include <array>
#include <vector>

#include "board/fan_control/fan_settings.h"
#include "tests/engine_util/util_machine_test.h"

struct RegisterAccess {
  bool Write = false;
  UINT8 Bank = 0;
  UINT8 Register = 0;
  UINT8 Value = 0;  // written, or read
  bool operator==(const RegisterAccess &) const = default;
};
// For tables of expected sequences.
inline RegisterAccess W(UINT8 bank, UINT8 reg, UINT8 value) { return {true, bank, reg, value}; }
inline RegisterAccess R(UINT8 bank, UINT8 reg, UINT8 value) { return {false, bank, reg, value}; }
std::ostream &operator<<(std::ostream &out, const RegisterAccess &access);

struct FanBoard {
  std::array<std::array<UINT8, 256>, 3> Banks = {};
  std::vector<RegisterAccess> Log;
  FanSettings Settings;
  FanDefaults Defaults;
  bool HasSettings = true;
  bool HasDefaults = true;
};

class FanControlTest : public UtilMachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void InstallController();
  void InstallSetupInterface();
  // Stores the calibration or header-feature variable the platform keeps.
  void StoreCalibration(std::array<UINT8, kFanCalibrationSize> percent);
  void StoreHeaderFeatures(std::array<UINT8, kFanHeaderFeaturesSize> dc);
  // Board defaults: every header the same curve of each kind.
  void FillDefaults();

  static FanBoard &Board();
};
