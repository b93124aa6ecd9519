// The input of the fan records entry: the parts the fan headers are read
// from, each a record of the part's number (taken modulo kPartCount), its
// 16-bit little-endian length and its bytes (board_records.h). The fan
// settings, the default curves and the "Setup" store come as the engine's
// cache holds them; the default curves again, the measured duties and the
// DC wiring as the platform's variables; the readings as the hardware
// monitor gives them, a 32-bit value for each fan sensor in the order of
// the fan texts, then the temperatures and voltages; and the steps as
// pairs of an operation of the fan page and its argument.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "board/fan_control/fan_settings.h"
#include "board/system_info/fan_readings.h"
#include "reference_board/fan_controller/fan_defaults.h"
#include "tests/fuzz/board_records.h"

namespace fan_fuzz {

enum class Part : uint8_t {
  Settings,
  CachedDefaults,
  StoredDefaults,
  Calibration,
  HeaderFeatures,
  Setup,
  Readings,
  Steps,
};
inline constexpr size_t kPartCount = 8;

// The readings after the fans': the sensor's code picks one of these.
inline constexpr size_t kOtherReadings = 8;

enum class Step : uint8_t {
  ShowFan,
  FocusFanButton,
  SelectMode,
  SetOutputKind,
  ToggleFanOff,
  Apply,
  Undo,
  MoveHandle,  // an inner handle (bits 0-1) to a place (bits 2-4 across, 5-7 up)
  ApplyAll,
  ToggleChassis,
  ToggleAllChassis,
  ApplyChassisGroup,
  OptimizeAll,
};
inline constexpr size_t kStepCount = 13;

inline void Append(std::vector<uint8_t> &out, Part part, std::span<const uint8_t> bytes) {
  board_fuzz::Append(out, static_cast<size_t>(part), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

inline std::vector<uint8_t> Readings(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t value : values) wire_fuzz::Put32Le(out, static_cast<uint32_t>(value));
  return out;
}

inline std::vector<uint8_t> Steps(std::initializer_list<std::pair<Step, uint8_t>> steps) {
  std::vector<uint8_t> out;
  for (const auto &[step, argument] : steps) {
    out.push_back(static_cast<uint8_t>(step));
    out.push_back(argument);
  }
  return out;
}

// The board as it leaves the factory: every header automatic on its
// standard curve, the fans turning, and a visit that looks at each fan
// and tries each mode of the processor fan.
inline std::vector<uint8_t> FactoryFans() {
  std::vector<uint8_t> out;
  Append(out, Part::Settings, board::DefaultFanSettings());
  Append(out, Part::CachedDefaults, board::DefaultFanCurves());
  Append(out, Part::HeaderFeatures, board::DefaultHeaderFeatures());
  Append(out, Part::Setup, std::vector<uint8_t>(32, 0));
  Append(out, Part::Readings, Readings({1250, 980, 0,    1430, 2600, 0, 0,   0,   0,    0,    0,    0,    0,
                                        0,    0,   3100, 1000, 0,    0, 415, 330, 1200, 3300, 5020, 12100}));
  Append(out, Part::Steps,
         Steps({{Step::ShowFan, 1},
                {Step::ShowFan, 4},
                {Step::ShowFan, 0},
                {Step::SelectMode, 1},
                {Step::SelectMode, 2},
                {Step::SelectMode, 4},
                {Step::SelectMode, 0}}));
  return out;
}

// A board set up by hand: a chassis fan on DC with its own manual curve
// and fan-off, measured lowest duties, the default curves only in the
// platform's variable, a slow fan under its limit; then handles moved and
// applied, undone, and a mode applied to the chassis group.
inline std::vector<uint8_t> TunedFans() {
  std::vector<uint8_t> out;
  std::vector<uint8_t> settings(board::DefaultFanSettings().begin(), board::DefaultFanSettings().end());
  FanSettingsRecord chassis{};
  chassis.Control = static_cast<uint8_t>(FanControl::Dc);
  chassis.Mode = static_cast<uint8_t>(FanMode::Manual);
  chassis.LowerSpeedLimit = 5;
  chassis.Point1Temperature[1] = 40;
  chassis.Point1Percent[1] = 65;
  chassis.Point2Temperature[1] = 55;
  chassis.Point2Percent[1] = 80;
  chassis.Point3Temperature[1] = 68;
  chassis.Point3Percent[1] = 95;
  chassis.FanOff = 1;
  const auto *record = reinterpret_cast<const uint8_t *>(&chassis);
  std::copy(record, record + sizeof chassis, settings.begin() + sizeof chassis);
  Append(out, Part::Settings, settings);
  Append(out, Part::StoredDefaults, board::DefaultFanCurves());
  Append(out, Part::Calibration, std::vector<uint8_t>{22, 58, 61, 30, 40, 0, 0});
  Append(out, Part::HeaderFeatures, std::vector<uint8_t>{0, 1, 0, 0, 0, 0});
  Append(out, Part::Setup, std::vector<uint8_t>(32, 0));
  Append(out, Part::Readings, Readings({1250, 420, 1100, 1430, 2600}));
  Append(out, Part::Steps,
         Steps({{Step::ShowFan, 1},
                {Step::MoveHandle, 0x91},
                {Step::Apply, 0},
                {Step::MoveHandle, 0xEE},
                {Step::Undo, 0},
                {Step::ToggleFanOff, 0},
                {Step::Apply, 0},
                {Step::ShowFan, 2},
                {Step::SelectMode, 1},
                {Step::ApplyAll, 0},
                {Step::ToggleAllChassis, 0},
                {Step::ApplyChassisGroup, 0},
                {Step::SetOutputKind, 0},
                {Step::OptimizeAll, 0}}));
  return out;
}

}  // namespace fan_fuzz
