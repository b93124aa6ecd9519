// Choosing the graphics mode for the POST logo: the display's preferred
// resolution, an exact size, or the nearest one.
#pragma once

#include <span>

#include "platform/uefi/types.h"

// Sets the mode nearest to width x height (mode 0 when no mode answers).
EFI_STATUS SetNearestGopMode(UINTN width, UINTN height);
// EFI_NOT_FOUND when no mode of exactly that size could be set.
EFI_STATUS SetGopModeExact(UINTN width, UINTN height);
// The EDID's preferred mode, else 1024 x 768, else 800 x 600. Without EDID
// data (or one too short to hold a timing) only 1024 x 768 is tried; an
// EDID without a preferred timing changes nothing (EFI_UNSUPPORTED).
EFI_STATUS SelectPreferredGopMode();
// The size of the current mode; 0 x 0 without a graphics output.
void GetScreenSize(UINTN *width, UINTN *height);

// What the EDID's first detailed timing and feature byte say.
struct EdidPreference {
  bool HasData = false;        // long enough to hold the first timing
  bool PreferredMode = false;  // feature bit 1
  UINTN Width = 0;
  UINTN Height = 0;
};
EdidPreference ReadEdidPreference(std::span<const UINT8> edid);
