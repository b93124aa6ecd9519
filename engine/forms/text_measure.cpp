#include "engine/forms/text_measure.h"

#include "engine/forms/hii_strings.h"
#include "platform/memory.h"
#include "platform/pool.h"

UINT8 *gGlyphWidthTable = nullptr;

namespace {

constexpr UINTN kCodePoints = 0x10000;

// The width of one glyph from the font; 0 when the character has none.
EFI_STATUS GlyphWidth(CHAR16 character, UINT8 *width) {
  EFI_IMAGE_OUTPUT *image = nullptr;
  UINTN baseline = 0;
  EFI_STATUS status = gHiiFont->GetGlyph(gHiiFont, character, nullptr, &image, &baseline);
  *width = 0;
  if (image != nullptr) {
    *width = static_cast<UINT8>(image->Width);
    FreePoolAndNull(image->Image.Bitmap);
    FreePool(image);
  }
  return status;
}

EFI_GRAPHICS_OUTPUT_BLT_PIXEL ToPixel(UINT32 colour) {
  return {static_cast<UINT8>(colour), static_cast<UINT8>(colour >> 8), static_cast<UINT8>(colour >> 16), 0};
}

}  // namespace

UINT64 GetStringPixelWidth(const CHAR16 *text) {
  if (text == nullptr) return 0;
  if (gGlyphWidthTable == nullptr) gGlyphWidthTable = static_cast<UINT8 *>(AllocateZeroPool(kCodePoints));
  UINT64 pixels = 0;
  for (; *text != 0; ++text) {
    UINT8 width = gGlyphWidthTable != nullptr ? gGlyphWidthTable[*text] : 0;
    if (width == 0 && gHiiFont != nullptr) {
      EFI_STATUS status = GlyphWidth(*text, &width);
      if (EFI_ERROR(status)) break;
      if (status == EFI_WARN_UNKNOWN_GLYPH || width == 0) {
        // Counted as a blank; the character itself is asked again next time.
        if (EFI_ERROR(GlyphWidth(u' ', &width))) break;
        if (gGlyphWidthTable != nullptr) gGlyphWidthTable[u' '] = width;
      } else if (gGlyphWidthTable != nullptr) {
        gGlyphWidthTable[*text] = width;
      }
    }
    pixels += width;
  }
  return pixels / kNarrowGlyphPixels * kCellWidthUnits;
}

UINT64 GetStringWidthInCells(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kInvalidStringId) return 0;
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle, id, nullptr));
  return text ? GetStringPixelWidth(text.get()) / kCellWidthUnits : 0;
}

UINT64 GetLongestLineWidthInCells(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kInvalidStringId) return 0;
  PoolPtr<CHAR16> text(GetHiiStringCopy(handle, id, nullptr));
  if (!text) return 0;
  UINT64 widest = 0;
  CHAR16 *line = text.get();
  for (CHAR16 *at = line;; ++at) {
    const bool end = *at == 0;
    const bool lineBreak = at[0] == u'\r' && at[1] == u'\n';
    if (!end && !lineBreak) continue;
    *at = 0;
    const UINT64 width = GetStringPixelWidth(line) / kCellWidthUnits;
    if (width > widest) widest = width;
    if (end) break;
    ++at;  // past the LF
    line = at + 1;
  }
  return widest;
}

void FreeGlyphWidthTable() { FreePoolAndNull(gGlyphWidthTable); }

EFI_STATUS GetGlyphsForString(const CHAR16 *text, UINT32 foreground, UINT32 background, UINTN *width,
                              EFI_GRAPHICS_OUTPUT_BLT_PIXEL **bitmap, UINTN *stride) {
  if (text == nullptr || width == nullptr || bitmap == nullptr || stride == nullptr) return EFI_INVALID_PARAMETER;
  if (gHiiFont == nullptr) return EFI_NOT_READY;
  EFI_FONT_DISPLAY_INFO colours{};
  colours.ForegroundColor = ToPixel(foreground);
  colours.BackgroundColor = ToPixel(background);

  // First to learn the line's size, then into a bitmap of that size.
  EFI_IMAGE_OUTPUT *probe = nullptr;
  EFI_HII_ROW_INFO *rows = nullptr;
  UINTN rowCount = 0;
  EFI_STATUS status =
      gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &colours, &probe, 0, 0, &rows, &rowCount, nullptr);
  if (probe != nullptr) {
    FreePoolAndNull(probe->Image.Bitmap);
    FreePool(probe);
  }
  if (EFI_ERROR(status) || rows == nullptr || rowCount == 0) {
    FreePoolAndNull(rows);
    return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  }
  const UINTN lineWidth = rows[0].LineWidth;
  const UINTN lineHeight = rows[0].LineHeight;
  FreePool(rows);

  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels = PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>::AllocateZero(
      lineWidth * lineHeight * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  PoolPtr<EFI_IMAGE_OUTPUT> target = PoolPtr<EFI_IMAGE_OUTPUT>::AllocateZero(sizeof(EFI_IMAGE_OUTPUT));
  if (!pixels || !target) return EFI_OUT_OF_RESOURCES;
  target->Width = static_cast<UINT16>(lineWidth);
  target->Height = static_cast<UINT16>(lineHeight);
  target->Image.Bitmap = pixels.get();
  EFI_IMAGE_OUTPUT *output = target.get();
  status = gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text, &colours, &output, 0, 0, nullptr, nullptr,
                                   nullptr);
  if (EFI_ERROR(status)) return status;
  *bitmap = pixels.release();
  *width = lineWidth;
  *stride = lineWidth;
  return EFI_SUCCESS;
}
