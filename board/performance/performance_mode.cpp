#include "board/performance/performance_mode.h"

#include <span>

#include "board/performance/cached_setup_variables.h"
#include "engine/core/reset_request.h"

namespace {

constexpr UINTN kModeOffset = 607;
constexpr UINTN kFlag608Offset = 608;
// The two overclocking settings the modes set, in the order of kModeSettings.
constexpr UINTN kTrackedOffsets[] = {60, 54};
constexpr UINTN kTracked = sizeof(kTrackedOffsets) / sizeof(kTrackedOffsets[0]);
constexpr UINT8 kNotTaken = 0xFF;

// Bytes 60 and 54 for the modes that set them.
constexpr UINT8 kModeSettings[][kTracked] = {
    {1, 0},  // power saving
    {0, 0},  // normal
    {0, 1},  // optimal
};

UINT8 gSnapshot[kTracked] = {kNotTaken, kNotTaken};

struct Variables {
  std::span<UINT8> Setup;
  std::span<UINT8> Overclock;
  bool Ok() const { return Setup.size() > kFlag608Offset && Overclock.size() > kTrackedOffsets[0]; }
};

Variables Lookup() {
  return {CachedSetupVariable(kPlatformSetupName, kPlatformSetupGuid),
          CachedSetupVariable(kOverclockSettingsName, kOverclockSettingsGuid)};
}

}  // namespace

EFI_STATUS GetPerformanceMode(UINT8 *mode, UINT8 *modeCount) {
  const EFI_STATUS status = LocateSetupInterface();
  if (EFI_ERROR(status)) return status;
  const std::span<UINT8> setup = CachedSetupVariable(kPlatformSetupName, kPlatformSetupGuid);
  if (setup.size() <= kModeOffset) return EFI_NOT_FOUND;
  if (mode != nullptr) *mode = setup[kModeOffset];
  if (modeCount != nullptr) *modeCount = kPerformanceModeCount;
  return EFI_SUCCESS;
}

void SetPerformanceMode(UINT8 mode) {
  if (mode >= kPerformanceModeCount || EFI_ERROR(LocateSetupInterface())) return;
  const std::span<UINT8> setup = CachedSetupVariable(kPlatformSetupName, kPlatformSetupGuid);
  if (setup.size() <= kModeOffset || setup[kModeOffset] == mode) return;
  setup[kModeOffset] = mode;
  ApplyPerformanceModeToOcmr();
  gResetRequested = 1;
}

void ApplyPerformanceModeToOcmr() {
  if (gSetupInterface == nullptr) return;
  const Variables variables = Lookup();
  if (!variables.Ok()) return;
  const UINT8 mode = variables.Setup[kModeOffset];
  if (mode >= sizeof(kModeSettings) / sizeof(kModeSettings[0])) return;
  for (UINTN i = 0; i < kTracked; ++i) {
    variables.Overclock[kTrackedOffsets[i]] = kModeSettings[mode][i];
    gSnapshot[i] = kModeSettings[mode][i];
  }
}

void SnapshotOcmrSettings() {
  if (EFI_ERROR(LocateSetupInterface())) return;
  const Variables variables = Lookup();
  if (!variables.Ok()) return;
  for (UINTN i = 0; i < kTracked; ++i) gSnapshot[i] = variables.Overclock[kTrackedOffsets[i]];
}

void CheckOcmrOverride() {
  if (EFI_ERROR(LocateSetupInterface())) return;
  const Variables variables = Lookup();
  if (!variables.Ok()) return;
  for (UINTN i = 0; i < kTracked; ++i) {
    const UINT8 now = variables.Overclock[kTrackedOffsets[i]];
    if (gSnapshot[i] == kNotTaken) gSnapshot[i] = now;
    if (now != gSnapshot[i]) variables.Setup[kModeOffset] = static_cast<UINT8>(PerformanceMode::Customized);
  }
}

BOOLEAN IsSetupFlag608Clear() {
  if (EFI_ERROR(LocateSetupInterface())) return FALSE;
  const std::span<UINT8> setup = CachedSetupVariable(kPlatformSetupName, kPlatformSetupGuid);
  return setup.size() > kFlag608Offset && setup[kFlag608Offset] == 0 ? TRUE : FALSE;
}
