// Drawing primitives of the text screen. They change the active copy only:
// the caller marks the rows it drew and flushes. Every write is clipped to
// the current screen.
#pragma once

#include "platform/uefi/types.h"

// Alignment codes of DrawAlignedString and of message lines.
enum class TextAlignment : UINT8 {
  Centre = 0,
  Left = 1,
  Right = 2,
};

// Draws text from the cell (column, row) on; a long text runs on into the
// next rows. Colour sequences in the text become attributes; attribute 0
// keeps the cells' attributes.
void DrawStringAt(UINTN column, UINTN row, const CHAR16 *text, UINT8 attribute);
void DrawCharAtIndex(CHAR16 character, UINTN index);
// The text wrapped to width, at most maxLines of it, one line per row.
void DrawTextBlock(UINTN column, UINTN row, UINTN width, UINTN maxLines, const CHAR16 *text, UINT8 attribute);
void DrawAlignedString(UINTN left, UINTN right, UINTN row, TextAlignment alignment, const CHAR16 *text,
                       UINT8 attribute);
// Blanks in the attribute. A rectangle that reaches the last row or column
// of the screen stops before it.
void FillRectangle(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute);
// A single-line frame that keeps the attributes of its cells.
void DrawBoxFrame(UINTN column, UINTN row, UINTN width, UINTN height);
// A filled box with an optional frame and a black shadow below right.
void DrawBox(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute, bool framed, bool shadow);

// Box-drawing characters of the frames, separators and bars.
inline constexpr CHAR16 kFrameHorizontal = 0x2500;
inline constexpr CHAR16 kFrameVertical = 0x2502;
inline constexpr CHAR16 kFrameTopLeft = 0x250C;
inline constexpr CHAR16 kFrameTopRight = 0x2510;
inline constexpr CHAR16 kFrameBottomLeft = 0x2514;
inline constexpr CHAR16 kFrameBottomRight = 0x2518;
inline constexpr CHAR16 kFrameTeeLeft = 0x251C;
inline constexpr CHAR16 kFrameTeeRight = 0x2524;
inline constexpr CHAR16 kFullBlock = 0x2588;
inline constexpr CHAR16 kLightShade = 0x2591;
inline constexpr CHAR16 kArrowUp = 0x25B2;
inline constexpr CHAR16 kArrowDown = 0x25BC;
