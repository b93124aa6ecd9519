#include "engine/forms/text/text_drawing.h"

#include "engine/core/escape_sequence.h"
#include "engine/forms/text/text_screen_buffer.h"
#include "engine/forms/text/text_wrap.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

constexpr CHAR16 kNarrowGlyphMarker = 0xFFF0;
constexpr CHAR16 kWideGlyphMarker = 0xFFF1;

constexpr UINT8 kForegroundColourMask = 0x07;
constexpr UINT8 kBrightBit = 0x08;
constexpr UINT8 kBackgroundColourMask = 0x70;
constexpr UINT8 kBackgroundShift = 4;
constexpr UINT8 kIntensityOff = 0;
constexpr UINT8 kIntensityOn = 1;
constexpr UINT8 kForegroundCodeFirst = 30;
constexpr UINT8 kBackgroundCodeFirst = 40;
constexpr UINT8 kColourCodes = 8;
// Colour sequence order (black, red, green, brown, blue, magenta, cyan,
// grey) to UEFI colour numbers.
constexpr UINT8 kUefiColourOfCode[kColourCodes] = {0, 4, 2, 6, 1, 5, 3, 7};

// One number of a sequence applied to the attribute by its range.
UINT8 ApplyEscapeNumber(UINT8 attribute, UINT8 number) {
  if (number == kIntensityOff) return attribute & ~kBrightBit;
  if (number == kIntensityOn) return attribute | kBrightBit;
  if (number >= kForegroundCodeFirst && number < kForegroundCodeFirst + kColourCodes) {
    return (attribute & ~kForegroundColourMask) | kUefiColourOfCode[number - kForegroundCodeFirst];
  }
  if (number >= kBackgroundCodeFirst && number < kBackgroundCodeFirst + kColourCodes) {
    return (attribute & ~kBackgroundColourMask) |
           static_cast<UINT8>(kUefiColourOfCode[number - kBackgroundCodeFirst] << kBackgroundShift);
  }
  return attribute;
}

void StoreCell(UINTN index, CHAR16 character, UINT8 attribute) {
  if (index >= ScreenCells()) return;
  gTextScreen->Characters[index] = character;
  if (attribute != 0) gTextScreen->Attributes[index] = attribute;
}

bool IsBreak(CHAR16 c) { return c == u'\n' || c == u'\r'; }

}  // namespace

void DrawStringAt(UINTN column, UINTN row, const CHAR16 *text, UINT8 attribute) {
  if (gTextScreen == nullptr || text == nullptr || row >= gScreenRows) return;
  UINTN index = row * gScreenColumns + column;
  const UINTN width = StringCells(text);
  if (text[0] == 0 || width == 0) return;
  if (attribute != 0) {
    for (UINTN i = index; i < index + width && i < ScreenCells(); ++i) gTextScreen->Attributes[i] = attribute;
  }
  UINT8 current = attribute;
  for (const CHAR16 *c = text; *c != 0; ++c) {
    if (*c == kNarrowGlyphMarker || *c == kWideGlyphMarker) continue;
    UINT8 numbers[3] = {kNoEscapeNumber, kNoEscapeNumber, kNoEscapeNumber};
    const UINTN end = ParseAnsiEscapeSequence(c, &numbers[0], &numbers[1], &numbers[2]);
    if (end != 0) {
      current = attribute;
      for (UINT8 number : numbers) {
        if (number != kNoEscapeNumber) current = ApplyEscapeNumber(current, number);
      }
      c += end;
      continue;
    }
    StoreCell(index, *c, current);
    index += IsWideChar(*c) ? 2 : 1;
  }
}

void DrawCharAtIndex(CHAR16 character, UINTN index) {
  if (gTextScreen == nullptr) return;
  StoreCell(index, character, kBrightTextAttribute);
}

void DrawTextBlock(UINTN column, UINTN row, UINTN width, UINTN maxLines, const CHAR16 *text, UINT8 attribute) {
  if (text == nullptr) return;
  PoolPtr<CHAR16> wrapped(WrapText(text, width, nullptr));
  if (!wrapped) return;
  PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero(StrSize(wrapped.get()));
  if (!line) return;
  const CHAR16 *position = wrapped.get();
  for (UINTN drawn = 0; drawn < maxLines && *position != 0; ++drawn) {
    UINTN length = 0;
    while (position[length] != 0 && !IsBreak(position[length])) ++length;
    for (UINTN i = 0; i < length; ++i) line[i] = position[i];
    line[length] = 0;
    DrawStringAt(column, row + drawn, line.get(), attribute);
    position += length;
    if (*position != 0) ++position;
    if (IsBreak(*position)) ++position;
  }
}

void DrawAlignedString(UINTN left, UINTN right, UINTN row, TextAlignment alignment, const CHAR16 *text,
                       UINT8 attribute) {
  if (text == nullptr) return;
  PoolPtr<CHAR16> copy(StrDuplicate(text));
  if (!copy) return;
  const UINTN width = StringCells(copy.get());
  if (width == 0) return;
  UINTN start = left;
  if (alignment == TextAlignment::Right) {
    if (width < right && right - width >= left) start = right - width;
  } else if (alignment == TextAlignment::Centre) {
    if (right > left && width < right - left) {
      start = left + (right - width - left) / 2;
    } else if (right >= left) {
      const UINTN keep = right - left;
      if (keep < StrLen(copy.get())) copy[keep] = 0;
    }
  }
  DrawStringAt(start, row, copy.get(), attribute);
}

void FillRectangle(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute) {
  if (gTextScreen == nullptr || column >= gScreenColumns || row >= gScreenRows) return;
  const UINTN rowEnd = row + height >= gScreenRows ? gScreenRows - 1 : row + height;
  const UINTN columnEnd = column + width >= gScreenColumns ? gScreenColumns - 1 : column + width;
  for (UINTN r = row; r < rowEnd; ++r) {
    const UINTN rowStart = r * gScreenColumns;
    // No half of a wide character may stay just left of the rectangle.
    if (column != 0 && gTextScreenShadow != nullptr &&
        IsWideChar(gTextScreenShadow->Characters[rowStart + column - 1])) {
      gTextScreen->Characters[rowStart + column - 1] = kBlank;
    }
    for (UINTN c = column; c < columnEnd; ++c) {
      gTextScreen->Characters[rowStart + c] = kBlank;
      gTextScreen->Attributes[rowStart + c] = attribute;
    }
  }
}

void DrawBoxFrame(UINTN column, UINTN row, UINTN width, UINTN height) {
  if (height == 0 || width < 2) return;
  PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero((width + 1) * sizeof(CHAR16));
  if (!line) return;
  auto edge = [&](CHAR16 leftCorner, CHAR16 rightCorner, UINTN r) {
    line[0] = leftCorner;
    for (UINTN i = 1; i + 1 < width; ++i) line[i] = kFrameHorizontal;
    line[width - 1] = rightCorner;
    DrawStringAt(column, r, line.get(), kShadowAttribute);
  };
  edge(kFrameTopLeft, kFrameTopRight, row);
  const CHAR16 side[2] = {kFrameVertical, 0};
  for (UINTN r = row + 1; r + 1 < row + height; ++r) {
    DrawStringAt(column, r, side, kShadowAttribute);
    DrawStringAt(column + width - 1, r, side, kShadowAttribute);
  }
  if (height > 1) edge(kFrameBottomLeft, kFrameBottomRight, row + height - 1);
}

void DrawBox(UINTN column, UINTN row, UINTN width, UINTN height, UINT8 attribute, bool framed, bool shadow) {
  constexpr UINTN kShadowColumns = 2;
  constexpr UINTN kShadowRows = 1;
  if (shadow) FillRectangle(column + kShadowColumns, row + kShadowRows, width, height, kShadowAttribute);
  FillRectangle(column, row, width, height, attribute);
  if (framed && width != 0) DrawBoxFrame(column, row, width, height);
}
