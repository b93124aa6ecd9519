/*
 * Keeps a working record for each fan header and output kind, PWM or DC, and publishes a copy of
 * the one in use. InitZephyData fills both kinds from the cached settings and default curves, then
 * installs the published array as a protocol. ApplyFanMode goes the other way: it puts a new mode
 * into the records and the cached settings and programs the controller. Records hold degrees and
 * duties of 0-255, while the stored manual points hold percents.
 */
#include "board/fan_control/fan_data.h"

#include "board/fan_control/fan_programming.h"
#include "board/fan_control/fan_settings.h"
#include "board/fan_control/fan_units.h"
#include "board/performance/cached_setup_variables.h"
#include "board/system_info/board_info_callbacks.h"
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/services.h"

// The installed protocol points straight at this array, so what ApplyFanMode changes here is seen
// by whoever holds the interface.
FanControlRecord gFanControlRecords[kFanHeaderCount] = {};

namespace {

constexpr UINT32 kPwmMinimumDuty = 51;  // 20 %
constexpr UINT32 kDcMinimumDuty = 153;  // 60 %
constexpr UINT32 kManualPointStep = 5;  // degrees between manual points
constexpr UINTN kKinds = 2;

constexpr FanCurve kFullSpeedCurve = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

constexpr FanControlRecord InitialRecord(UINTN header, FanOutputKind kind) {
  FanControlRecord record;
  const bool dc = kind == FanOutputKind::Dc;
  record.FanId = static_cast<UINT32>(kFirstFanId + header);
  record.OutputKind = static_cast<UINT32>(kind);
  // Only the chassis and pump headers can stop a DC fan.
  record.FanOffOption = dc && header > 0 ? 1 : 0;
  record.FullSpeed = kFullSpeedCurve;
  record.FirstManualTemperature = kFirstManualTemperature;
  record.MinimumDuty = dc ? kDcMinimumDuty : kPwmMinimumDuty;
  return record;
}

// Indexed by header, then by kind: 0 is PWM and 1 is DC, the order the rest of the code relies on.
FanControlRecord gWorkingRecords[kFanHeaderCount][kKinds] = {
    {InitialRecord(0, FanOutputKind::Pwm), InitialRecord(0, FanOutputKind::Dc)},
    {InitialRecord(1, FanOutputKind::Pwm), InitialRecord(1, FanOutputKind::Dc)},
    {InitialRecord(2, FanOutputKind::Pwm), InitialRecord(2, FanOutputKind::Dc)},
    {InitialRecord(3, FanOutputKind::Pwm), InitialRecord(3, FanOutputKind::Dc)},
    {InitialRecord(4, FanOutputKind::Pwm), InitialRecord(4, FanOutputKind::Dc)},
};

// A variable longer than the buffer fails the read. A shorter one succeeds and leaves the rest of
// the buffer as the caller set it.
bool ReadRuntimeVariable(const CHAR16 *name, const EFI_GUID &guid, UINT8 *buffer, UINTN size) {
  UINTN read = size;
  return gRT->GetVariable(name, &guid, nullptr, &read, buffer) == EFI_SUCCESS;
}

// The cached settings, or null when the cache lacks them or they are
// short.
UINT8 *CachedFanSettings() {
  // The status is not looked at here: a cache that cannot be reached shows as settings that are
  // too short.
  LocateSetupInterface();
  const std::span<UINT8> settings = CachedSetupVariable(kFanSettingsName, kFanSettingsGuid);
  return settings.size() >= sizeof(FanSettings) ? settings.data() : nullptr;
}

// The board's default curves: the cache's copy, or the platform's variable
// when no form of the board keeps one in the cache.
bool ReadFanDefaults(FanDefaults &defaults) {
  const std::span<UINT8> cached = CachedSetupVariable(kFanDefaultsName, kFanSettingsGuid);
  if (cached.size() >= sizeof(FanDefaults)) {
    CopyMem(&defaults, cached.data(), sizeof(defaults));
    return true;
  }
  return ReadRuntimeVariable(kFanDefaultsName, kFanSettingsGuid, reinterpret_cast<UINT8 *>(&defaults),
                             sizeof(defaults));
}

// Full speed is stored in the same byte as the output kind and so hides it; the header's feature
// byte then decides, with 1 meaning DC. Without the features the header counts as PWM.
bool RunsDc(const FanSettingsRecord &z, bool haveFeatures, UINT8 feature) {
  const auto control = static_cast<FanControl>(z.Control);
  if (control == FanControl::Dc) return true;
  const bool fromFeatures = control == FanControl::FullSpeed || control == FanControl::FromHeaderFeatures;
  return fromFeatures && haveFeatures && feature == 1;
}

void FillProfiles(FanControlRecord &record, const FanDefaults &defaults, UINTN header, UINTN kind) {
  const FanDefaultCurve &base = defaults.Curves[header][kind];
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    const INT32 t = base.Temperature[i];
    // The last point runs at full duty whatever the defaults say.
    const INT32 d = i + 1 < kFanCurvePoints ? base.Duty[i] : kFullFanDuty;
    record.Standard.Temperature[i] = t;
    // The profiles share their duties and differ in temperature: with a base of 40 and offsets of
    // 5, turbo reaches the duty at 35 degrees and silent at 45.
    record.Turbo.Temperature[i] = t - defaults.TurboOffsets[kind][i];
    record.Silent.Temperature[i] = t + defaults.SilentOffsets[kind][i];
    record.Standard.Duty[i] = record.Turbo.Duty[i] = record.Silent.Duty[i] = d;
  }
}

// Only the three middle points are stored; the ends come from the record and the constants.
// MinimumDuty must therefore be set before this runs.
void FillManual(FanControlRecord &record, const FanSettingsRecord &z, UINTN kind) {
  FanCurve &m = record.Manual;
  m.Temperature[0] = static_cast<INT32>(record.FirstManualTemperature);
  m.Temperature[1] = z.Point1Temperature[kind];
  m.Temperature[2] = z.Point2Temperature[kind];
  m.Temperature[3] = z.Point3Temperature[kind];
  m.Temperature[4] = kLastManualTemperature;
  m.Duty[0] = static_cast<INT32>(record.MinimumDuty);
  m.Duty[1] = FanDutyOfPercent(z.Point1Percent[kind]);
  m.Duty[2] = FanDutyOfPercent(z.Point2Percent[kind]);
  m.Duty[3] = FanDutyOfPercent(z.Point3Percent[kind]);
  m.Duty[4] = kFullFanDuty;
}

// A header's mode: full speed by its control byte, else its mode byte; a
// byte no page stores reads as the standard curve.
UINT32 StoredMode(const FanSettingsRecord &z) {
  if (static_cast<FanControl>(z.Control) == FanControl::FullSpeed) return static_cast<UINT32>(FanMode::FullSpeed);
  return z.Mode <= static_cast<UINT8>(FanMode::Manual) ? z.Mode : static_cast<UINT32>(FanMode::Standard);
}

UINT8 StoredPercent(INT32 percent) { return static_cast<UINT8>(percent); }

}  // namespace

// The header is not range-checked, so it must be below kFanHeaderCount.
FanControlRecord &FanWorkingRecord(UINTN header, FanOutputKind kind) {
  return gWorkingRecords[header][static_cast<UINTN>(kind)];
}

// Works in two passes and leaves the duties alone. The first raises points to their floors, which
// for first = 20 are 20, 25, 30 and 35. The second goes from the last point down and lowers those
// too close to the next. For example 20, 80, 50, 60, 75 becomes 20, 45, 50, 60, 75.
void ClampManualCurve(FanCurve &curve, UINT32 first) {
  UINT32 t[kFanCurvePoints];
  for (UINTN i = 0; i < kFanCurvePoints; ++i) t[i] = static_cast<UINT32>(curve.Temperature[i]);
  t[0] = first;
  for (UINTN i = 1; i < kFanCurvePoints; ++i) {
    const UINT32 least = first + kManualPointStep * static_cast<UINT32>(i - 1);
    if (t[i] < least) t[i] = least;
  }
  if (t[4] > kLastManualTemperature) t[4] = kLastManualTemperature;
  if (t[3] > t[4]) t[3] = t[4];
  // The floors of the first pass keep these unsigned subtractions from wrapping below zero.
  if (t[2] > t[3] - kManualPointStep) t[2] = t[3] - kManualPointStep;
  if (t[1] > t[2] - kManualPointStep) t[1] = t[2] - kManualPointStep;
  for (UINTN i = 0; i < kFanCurvePoints; ++i) curve.Temperature[i] = static_cast<INT32>(t[i]);
}

EFI_STATUS InitZephyData() {
  UINT8 calibration[kFanCalibrationSize] = {};
  const bool haveCalibration =
      ReadRuntimeVariable(kFanCalibrationName, kFanCalibrationGuid, calibration, sizeof(calibration));
  UINT8 *cachedSettings = CachedFanSettings();
  UINT8 features[kFanHeaderFeaturesSize] = {};
  const bool haveFeatures = ReadRuntimeVariable(kFanHeaderFeaturesName, kFanSettingsGuid, features, sizeof(features));
  // Set before the early return, so the fan count is known even when the settings or defaults are
  // absent.
  gBoardInfoCallbacks.FanCount = static_cast<UINT8>(kFanHeaderCount);
  FanSettings settings;
  FanDefaults defaults;
  if (cachedSettings == nullptr || !ReadFanDefaults(defaults)) return EFI_NOT_FOUND;
  CopyMem(&settings, cachedSettings, sizeof(settings));
  DebugTrace(0, "Foyer: fan data: control %d mode %d point 1 at %d, default curve from %d\n", settings.Fans[0].Control,
             settings.Fans[0].Mode, settings.Fans[0].Point1Temperature[0], defaults.Curves[0][0].Temperature[0]);

  for (UINTN k = 0; k < kFanHeaderCount; ++k) {
    const FanSettingsRecord &z = settings.Fans[k];
    const bool dc = RunsDc(z, haveFeatures, features[k]);
    const UINT32 mode = StoredMode(z);
    FanControlRecord &inUse = gWorkingRecords[k][dc ? 1 : 0];
    // Only the kind in use takes the calibrated minimum, and it must do so before FillManual
    // copies it into the first manual point.
    inUse.MinimumDuty = haveCalibration ? static_cast<UINT32>(FanDutyOfPercent(calibration[k]))
                                        : (dc ? kDcMinimumDuty : kPwmMinimumDuty);
    for (UINTN kind = 0; kind < kKinds; ++kind) {
      FanControlRecord &record = gWorkingRecords[k][kind];
      record.Mode = mode;
      // The fan-off flag is kept for DC on headers after the first; elsewhere it is cleared.
      record.FanOff = kind == 1 && k > 0 ? z.FanOff : 0;
      FillProfiles(record, defaults, k, kind);
      FillManual(record, z, kind);
      ClampManualCurve(record.Manual, record.FirstManualTemperature);
    }
    // This is a copy, taken once both kinds are filled; later changes have to be made in both
    // places.
    gFanControlRecords[k] = inUse;
  }

  EFI_HANDLE handle = nullptr;
  // With a null handle the firmware creates a new one, so every successful rebuild is a fresh
  // install that protocol notifications can see.
  return gBS->InstallProtocolInterface(&handle, &gFanControlDataProtocolGuid, EFI_NATIVE_INTERFACE, gFanControlRecords);
}

void ApplyFanMode(UINT32 fanId, UINT32 mode, const UINT32 *points, UINT8 isDc, UINT8 fanOff) {
  // An id outside the fan headers is ignored, which also keeps k within the arrays.
  if (fanId < kFirstFanId || fanId >= kFirstFanId + kFanHeaderCount) return;
  const UINTN k = fanId - kFirstFanId;
  void *controller = nullptr;
  gFanController = EFI_ERROR(gBS->LocateProtocol(&gFanControllerAccessProtocolGuid, nullptr, &controller))
                       ? nullptr
                       : static_cast<FanControllerAccessProtocol *>(controller);
  if (gFanController == nullptr || EFI_ERROR(LocateSetupInterface())) return;
  UINT8 *cachedSettings = CachedFanSettings();
  FanDefaults defaults;
  if (cachedSettings == nullptr || !ReadFanDefaults(defaults)) return;

  FanSettings settings;
  // Changes are made in a local copy and reach the cache in one go at the end.
  CopyMem(&settings, cachedSettings, sizeof(settings));
  FanSettingsRecord &z = settings.Fans[k];
  const UINTN kind = isDc ? 1 : 0;
  FanControlRecord &working = gWorkingRecords[k][kind];
  FanControlRecord &published = gFanControlRecords[k];
  const auto fanMode = static_cast<FanMode>(mode);

  published.Mode = mode;
  // Full speed replaces the control byte but leaves the mode byte, so the earlier mode stays
  // stored beneath it.
  if (fanMode != FanMode::FullSpeed) z.Control = static_cast<UINT8>(isDc ? FanControl::Dc : FanControl::Pwm);
  if (fanMode == FanMode::Standard || fanMode == FanMode::Silent || fanMode == FanMode::Turbo)
    z.Mode = static_cast<UINT8>(mode);
  if (fanMode == FanMode::FullSpeed) z.Control = static_cast<UINT8>(FanControl::FullSpeed);
  if (fanMode == FanMode::Manual) {
    if (k > 0 && isDc) z.FanOff = published.FanOff = fanOff;
    // Without points the manual curve already in the working record is stored again.
    if (points != nullptr) {
      for (UINTN i = 0; i < kFanCurvePoints; ++i) {
        working.Manual.Temperature[i] = published.Manual.Temperature[i] = static_cast<INT32>(points[i]);
        working.Manual.Duty[i] = published.Manual.Duty[i] = static_cast<INT32>(points[kFanCurvePoints + i]);
      }
    }
    z.Mode = static_cast<UINT8>(FanMode::Manual);
    // What is stored comes from the curve now in place.
    const FanCurve &curve = working.Manual;
    const UINT32 least = published.MinimumDuty;
    const auto p3 = static_cast<UINT32>(curve.Temperature[3]);
    const auto d1 = static_cast<UINT32>(curve.Duty[1]);
    const auto d3 = static_cast<UINT32>(curve.Duty[3]);
    z.Point1Temperature[kind] = static_cast<UINT8>(curve.Temperature[1]);
    z.Point2Temperature[kind] = static_cast<UINT8>(curve.Temperature[2]);
    z.Point3Temperature[kind] = static_cast<UINT8>(p3 > kLastManualTemperature ? kLastManualTemperature : p3);
    // The first stored point never falls below the minimum duty.
    z.Point1Percent[kind] = StoredPercent(FanPercentOfDuty(static_cast<INT32>(d1 > least ? d1 : least)));
    z.Point2Percent[kind] = StoredPercent(FanPercentOfDuty(curve.Duty[2]));
    const INT32 p8 = FanPercentOfDuty(static_cast<INT32>(d3));
    // A third point below the minimum duty, or above 100 percent, is stored as 100 percent.
    z.Point3Percent[kind] = StoredPercent(d3 < least || p8 > 100 ? 100 : p8);
  }
  CopyMem(cachedSettings, &settings, sizeof(settings));
  // The mode is passed separately because the working record's own Mode is not updated here.
  ProgramFan(working, mode, isDc ? fanOff : 0);
  DebugTrace(0, "Foyer: fan %d applied: mode %d, %a\n", fanId, mode, isDc ? "DC" : "PWM");
}
