// The text screen in memory: one grid of character cells with attributes.
// Drawing changes the active copy; the shadow holds what the console shows,
// so that a flush writes only what changed.
#pragma once

#include "platform/uefi/types.h"

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

inline constexpr UINTN kTextScreenMaxColumns = 100;
inline constexpr UINTN kTextScreenMaxRows = 31;
inline constexpr UINTN kTextScreenCells = kTextScreenMaxColumns * kTextScreenMaxRows;

// UEFI text attributes: bits 0-3 foreground (bit 3 bright), bits 4-6
// background.
inline constexpr UINT8 kPlainTextAttribute = 0x07;
inline constexpr UINT8 kBrightTextAttribute = 0x0F;
inline constexpr UINT8 kShadowAttribute = 0x00;
inline constexpr CHAR16 kBlank = u' ';

// The "no row" value of the dirty-row marks.
inline constexpr UINTN kNoDirtyRow = 0xFFFF;

// The cell of column c and row r is r * gScreenColumns + c: the stride is
// the current column count, so a smaller screen uses the first cells only.
#pragma pack(push, 1)
struct TextScreenBuffer {
  UINT32 Magic;
  UINT8 Attributes[kTextScreenCells];
  CHAR16 Characters[kTextScreenCells];
};
static_assert(sizeof(TextScreenBuffer) == 9304);
#pragma pack(pop)

// "SACT" and "SSAV" in memory order.
inline constexpr UINT32 kActiveScreenMagic = 'S' | ('A' << 8) | ('C' << 16) | (UINT32{'T'} << 24);
inline constexpr UINT32 kSavedScreenMagic = 'S' | ('S' << 8) | ('A' << 16) | (UINT32{'V'} << 24);

extern TextScreenBuffer *gTextScreen;
extern TextScreenBuffer *gTextScreenShadow;
extern UINTN gScreenColumns;
extern UINTN gScreenRows;
extern UINTN gDirtyRowFirst;
extern UINTN gDirtyRowLast;

// Cells of the current screen: the part of the planes that is shown.
inline UINTN ScreenCells() { return gScreenColumns * gScreenRows; }

// Widens the dirty range to rows first..last.
void MarkRowsDirty(UINTN first, UINTN last);

// Blank cells in the given attribute, marked as the active copy.
void ClearTextScreenBuffer(TextScreenBuffer &buffer, UINT8 attribute = kPlainTextAttribute);
// Clears the active copy and the console, forgets what the console showed
// and marks every row dirty. Does not flush.
void ResetTextScreen();
// Clears the console itself; the shadow forgets what it believed shown, so
// the next flush writes every row the buffer holds.
void ClearConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out);
// A pool copy of the active copy for RestoreTextScreen; NULL without pool.
TextScreenBuffer *SaveTextScreen();
// Puts a saved copy back, rewrites the whole screen and frees the copy.
// Anything but a saved copy is left alone.
void RestoreTextScreen(TextScreenBuffer *saved);
