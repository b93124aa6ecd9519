// The text screen in memory: one grid of character cells with attributes.
// Drawing changes the active copy; the shadow holds what the console shows.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINTN kTextScreenMaxColumns = 100;
inline constexpr UINTN kTextScreenMaxRows = 31;
inline constexpr UINTN kTextScreenCells = kTextScreenMaxColumns * kTextScreenMaxRows;
inline constexpr UINT8 kPlainTextAttribute = 0x07;

#pragma pack(push, 1)
struct TextScreenBuffer {
  UINT32 Magic;
  UINT8 Attributes[kTextScreenCells];
  CHAR16 Characters[kTextScreenCells];
};
static_assert(sizeof(TextScreenBuffer) == 9304);
#pragma pack(pop)

extern TextScreenBuffer *gTextScreen;
extern TextScreenBuffer *gTextScreenShadow;
extern UINTN gScreenColumns;
extern UINTN gScreenRows;

// Blank cells in the given attribute, marked as the active copy.
void ClearTextScreenBuffer(TextScreenBuffer &buffer, UINT8 attribute);
