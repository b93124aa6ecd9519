// Measuring text in the units of text cells, and rendering a line of text
// to a bitmap, through the HII font.
#pragma once

#include "platform/uefi/protocols/hii.h"

// One narrow cell measures this many units; callers divide by it for cells.
inline constexpr UINT64 kCellWidthUnits = 19;
inline constexpr UINT64 kNarrowGlyphPixels = 8;

// Glyph width in pixels per UCS-2 code point; 0 = not known yet. Built on
// the first measurement and freed at every setup exit.
extern UINT8 *gGlyphWidthTable;

UINT64 GetStringPixelWidth(const CHAR16 *text);
// Cells of a package's string in the current language; 0 for the invalid
// id or a missing string.
UINT64 GetStringWidthInCells(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// The same for the widest of the string's lines (split at CR LF).
UINT64 GetLongestLineWidthInCells(EFI_HII_HANDLE handle, EFI_STRING_ID id);
void FreeGlyphWidthTable();

// A new bitmap of the text in two colours; width and stride in pixels.
EFI_STATUS GetGlyphsForString(const CHAR16 *text, UINT32 foreground, UINT32 background, UINTN *width,
                              EFI_GRAPHICS_OUTPUT_BLT_PIXEL **bitmap, UINTN *stride);
