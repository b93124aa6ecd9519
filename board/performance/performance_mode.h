// The one-click performance mode of the easy-mode page, kept consistent
// with the two overclocking settings that carry it out: a hand edit of
// those settings on the advanced pages turns the mode into Customized.
// Everything works on the engine's cached copies; the engine's save
// writes them.
#pragma once

#include "platform/uefi/types.h"

enum class PerformanceMode : UINT8 {
  PowerSaving = 0,
  Normal = 1,
  Optimal = 2,
  Customized = 3,
};
inline constexpr UINT8 kPerformanceModeCount = 4;

// The stored mode and the number of modes; the locate or lookup error
// leaves both untouched.
EFI_STATUS GetPerformanceMode(UINT8 *mode, UINT8 *modeCount);
// A different mode is stored, carried into the overclocking settings and
// asks for a reset on leaving setup; the mode already stored changes
// nothing, and so does a mode past the last.
void SetPerformanceMode(UINT8 mode);
// Writes the overclocking settings of the stored mode and remembers them
// as last seen (Customized leaves both alone).
void ApplyPerformanceModeToOcmr();
// Remembers the overclocking settings as they are now. Called when setup
// is entered, when changes are discarded and when defaults are loaded, so
// that only a later hand edit counts as one.
void SnapshotOcmrSettings();
// Before the mode is shown: a setting that differs from the one last seen
// makes the mode Customized. The first check takes the settings as seen.
void CheckOcmrOverride();
// TRUE when byte 608 of the cached "Setup" is 0.
BOOLEAN IsSetupFlag608Clear();
