// The variables behind the fan headers as they are stored: the user's
// choices ("Zephy"), the board's default curves ("ZephyConfig"), the
// measured lowest duties ("FanCalibrateData") and the headers wired for DC
// ("SetupHWMFeatures").
#pragma once

#include "platform/uefi/protocols/fan_control.h"

// {EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9}
inline constexpr EFI_GUID kFanSettingsGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
// {948343AC-A700-4FAB-91C1-AC27C16A0CC3}
inline constexpr EFI_GUID kFanCalibrationGuid = {
    0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};

inline constexpr CHAR16 kFanSettingsName[] = u"Zephy";
inline constexpr CHAR16 kFanDefaultsName[] = u"ZephyConfig";
inline constexpr CHAR16 kFanCalibrationName[] = u"FanCalibrateData";
inline constexpr CHAR16 kFanHeaderFeaturesName[] = u"SetupHWMFeatures";

// Which output a header uses, as "Zephy" stores it.
enum class FanControl : UINT8 {
  FullSpeed = 0,
  FromHeaderFeatures = 1,  // DC when "SetupHWMFeatures" says so
  Dc = 2,
  Pwm = 3,
};

// The three inner manual points of one output kind, in "Zephy".
inline constexpr UINTN kManualPointCount = 3;

#pragma pack(push, 1)
// One 24-byte record of "Zephy" per header. Pairs are PWM, then DC.
struct FanSettingsRecord {
  UINT8 Control = 0;  // FanControl
  UINT8 Mode = 0;     // FanMode 0-3, unless Control is FullSpeed
  UINT8 Other[6] = {};
  UINT8 LowerSpeedLimit = 0;
  UINT8 Point3Temperature[2] = {};
  UINT8 Point3Percent[2] = {};
  UINT8 Point2Temperature[2] = {};
  UINT8 Point2Percent[2] = {};
  UINT8 Point1Temperature[2] = {};
  UINT8 Point1Percent[2] = {};
  UINT8 FanOff = 0;  // chassis and pump headers, DC
  UINT8 Spare[2] = {};
};
static_assert(sizeof(FanSettingsRecord) == 24);

struct FanSettings {
  FanSettingsRecord Fans[kFanHeaderCount] = {};
};
static_assert(sizeof(FanSettings) == 120);

// A default curve: five temperatures, then the first four duties (0-255);
// the last duty is always full.
struct FanDefaultCurve {
  UINT8 Temperature[kFanCurvePoints] = {};
  UINT8 Duty[kFanCurvePoints - 1] = {};
};
static_assert(sizeof(FanDefaultCurve) == 9);

// "ZephyConfig": per header a PWM and a DC curve, then the temperature
// offsets that make the Turbo (lower) and Silent (higher) curves of each
// kind from them.
struct FanDefaults {
  FanDefaultCurve Curves[kFanHeaderCount][2] = {};
  UINT8 TurboOffsets[2][kFanCurvePoints] = {};
  UINT8 SilentOffsets[2][kFanCurvePoints] = {};
};
static_assert(sizeof(FanDefaults) == 110);
#pragma pack(pop)

// Bytes of "FanCalibrateData" (a percent per header, 5 used) and
// "SetupHWMFeatures" (1 for a DC header, 5 used).
inline constexpr UINTN kFanCalibrationSize = 7;
inline constexpr UINTN kFanHeaderFeaturesSize = 6;
