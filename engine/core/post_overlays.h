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
// it cannot be told: no board registers, a processor kind the engine does
// not know, or a reference clock of 0.
UINT32 ReadOverclockPercent(const UINT8 *settings, UINTN settingsSize);

struct OverclockInputs {
  UINT8 Kind = 0;
  UINT8 Divisor = 0;     // register 0x8328
  UINT8 Multiplier = 0;  // register 0x8330
  UINT64 CurrentClock = 0;
};
// The reference clock the registers give for the kind; 0 for other kinds.
UINT64 ReferenceClock(const OverclockInputs &inputs);
UINT32 ComputeOverclockPercent(const OverclockInputs &inputs);

// Where an overlay picture goes: its X offset and the row under the logo.
// Nothing when there is no logo to place it under.
struct OverlayPosition {
  INT64 X = 0;
  INT64 Y = 0;
};
bool OverlayPositionFor(UINTN slot, UINTN screenWidth, UINTN screenHeight, bool scaledLogo, OverlayPosition *out);
