// The board's pictures under the POST logo: the processor's overclock
// percentage as a badge, two digits and a percent mark, and a badge for
// very high resolution screens.
#pragma once

#include "platform/uefi/types.h"

void DrawPostOverlayBadge();
void DrawPostOverlayDigit1();
void DrawPostOverlayDigit2();
void DrawPostOverlayMark();
void DrawHighResolutionBadge();

// How far the processor runs above its reference clock, in percent; 0 when
// it cannot be told.
UINT32 ReadOverclockPercent(const UINT8 *settings, UINTN settingsSize);

// The operations of the processor information of one processor kind that
// the overlays use; filled by the board for the kinds it knows.
struct CpuInfoOps {
  // The P-state 0 frequency for the overclocking settings.
  UINT64 (*PState0Frequency)(const UINT8 *settings, UINTN settingsSize) = nullptr;
};
// Kinds 1 to 3; an entry without operations gives no percentage.
extern CpuInfoOps gCpuInfoOps[3];

struct OverclockInputs {
  UINT8 Kind = 0;
  UINT8 Divisor = 0;     // register 0x8328
  UINT8 Multiplier = 0;  // register 0x8330
  UINT64 CurrentClock = 0;
};
UINT32 ComputeOverclockPercent(const OverclockInputs &inputs);

// Where an overlay picture goes: its X offset and the row under the logo.
// Nothing when there is no logo to place it under.
struct OverlayPosition {
  INT64 X = 0;
  INT64 Y = 0;
};
bool OverlayPositionFor(UINTN slot, UINTN screenWidth, UINTN screenHeight, bool scaledLogo, OverlayPosition *out);
