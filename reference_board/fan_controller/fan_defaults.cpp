#include "reference_board/fan_controller/fan_defaults.h"

namespace board {
namespace {

constexpr UINTN kCurveBytes = 9;  // five temperatures, four duties
constexpr UINTN kSettingsRecord = 24;

struct DefaultCurves {
  UINT8 Bytes[110] = {};
};

constexpr DefaultCurves MakeCurves() {
  // Per header: a PWM curve, then a DC curve. A DC fan needs more voltage
  // to start, so its curve starts higher.
  constexpr UINT8 kPwm[kCurveBytes] = {35, 50, 65, 75, 85, 64, 102, 166, 220};
  constexpr UINT8 kDc[kCurveBytes] = {35, 50, 65, 75, 85, 153, 178, 204, 230};
  constexpr UINT8 kPumpPwm[kCurveBytes] = {30, 40, 50, 60, 70, 128, 166, 204, 230};
  DefaultCurves curves;
  for (UINTN k = 0; k < kFanHeaders; ++k) {
    const UINT8 *pwm = k + 1 == kFanHeaders ? kPumpPwm : kPwm;
    for (UINTN i = 0; i < kCurveBytes; ++i) {
      curves.Bytes[18 * k + i] = pwm[i];
      curves.Bytes[18 * k + kCurveBytes + i] = kDc[i];
    }
  }
  // Turbo runs each point 5-10 degrees earlier, Silent 5 degrees later.
  constexpr UINT8 kTurbo[5] = {5, 8, 10, 10, 10};
  constexpr UINT8 kSilent[5] = {5, 5, 5, 5, 5};
  for (UINTN i = 0; i < 5; ++i) {
    curves.Bytes[90 + i] = curves.Bytes[95 + i] = kTurbo[i];
    curves.Bytes[100 + i] = curves.Bytes[105 + i] = kSilent[i];
  }
  return curves;
}

struct DefaultSettings {
  UINT8 Bytes[kFanHeaders * kSettingsRecord] = {};
};

constexpr DefaultSettings MakeSettings() {
  DefaultSettings settings;
  for (UINTN k = 0; k < kFanHeaders; ++k) {
    UINT8 *z = settings.Bytes + kSettingsRecord * k;
    z[0] = 1;  // output kind from the header's wiring
    z[1] = 0;  // standard curve
    // Manual points 3, 2, 1 (temperature and percent), PWM then DC.
    z[9] = z[10] = 70;
    z[11] = 85, z[12] = 90;
    z[13] = z[14] = 55;
    z[15] = 50, z[16] = 75;
    z[17] = z[18] = 40;
    z[19] = 30, z[20] = 65;
  }
  return settings;
}

constexpr DefaultCurves kCurves = MakeCurves();
constexpr DefaultSettings kSettings = MakeSettings();
// The second and third chassis headers carry three-pin fans.
constexpr UINT8 kHeaderFeatures[6] = {0, 0, 1, 1, 0, 0};

}  // namespace

std::span<const UINT8> DefaultFanCurves() { return kCurves.Bytes; }
std::span<const UINT8> DefaultFanSettings() { return kSettings.Bytes; }
std::span<const UINT8> DefaultHeaderFeatures() { return kHeaderFeatures; }

}  // namespace board
