// The fonts of the graphical setup: up to three TrueType files read from
// the firmware volumes for a run, and the face built into the driver that
// labels fall back to when none of them loaded.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

class SkStreamAsset;
class SkTypeface;

struct SetupFontEntry {
  EFI_GUID FileGuid{};
  PoolPtr<UINT8> Data;  // the file's bytes, which Stream reads in place
  SkTypeface *Typeface = nullptr;
  SkStreamAsset *Stream = nullptr;
};

inline constexpr UINT16 kSetupFontSlots = 3;
extern SetupFontEntry gSetupFonts[kSetupFontSlots];
extern UINT16 gSetupFontCount;

// Loads the font files that are present, in their fixed order; a file that
// cannot be read is skipped. Always EFI_SUCCESS.
EFI_STATUS LoadSetupFonts();
// Releases each typeface before the bytes it reads.
void FreeSetupFonts();
// The typeface of the loaded font file fontGuid names; else the first
// loaded one; else the built-in face. NULL only when even that cannot be
// made.
SkTypeface *FindSetupTypeface(const EFI_GUID *fontGuid);
