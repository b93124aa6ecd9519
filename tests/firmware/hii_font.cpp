// The HII Font protocol with a stand-in font: every glyph is a box, 8
// pixels wide (16 for wide characters) and 19 high, in the foreground
// colour on the background; a space is blank. Characters the test marks
// missing come back with EFI_WARN_UNKNOWN_GLYPH.
#include <cstring>

#include "tests/firmware/hii.h"
#include "tests/firmware/machine_impl.h"

namespace sim {
namespace {

// Text is drawn by painting a fixed-size cell for each character into a pixel buffer. A single
// glyph is returned as its own image, while a string is first rendered as one line and then copied
// into a new image, an existing one or the screen. Strings named by id are fetched through the
// string protocol and then follow the same path. Missing characters are looked up in the set the
// current Hii holds, and colours fall back to white on black when the caller gives none.
constexpr UINT16 kNarrowWidth = 8;
constexpr UINT16 kWideWidth = 16;
constexpr UINT16 kGlyphHeight = 19;
constexpr UINTN kBaseline = 15;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kWhite = {0xFF, 0xFF, 0xFF, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {0, 0, 0, 0};

// Decides the cell width, and through it image widths and column offsets: 0x0041 is narrow and
// 0x4E00 is wide. Each 16-bit unit is judged alone, so a surrogate pair counts as two narrow
// characters.
bool IsWide(CHAR16 c) {
  return (c >= 0x1100 && c <= 0x115F) ||  // Hangul Jamo
         (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals and symbols
         (c >= 0x3041 && c <= 0x33FF) ||  // kana and CJK compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
         (c >= 0xFF00 && c <= 0xFF60) ||  // fullwidth forms
         (c >= 0xFFE0 && c <= 0xFFE6);
}

UINT16 WidthOf(CHAR16 c) { return IsWide(c) ? kWideWidth : kNarrowWidth; }

void Colours(const EFI_FONT_DISPLAY_INFO *info, EFI_GRAPHICS_OUTPUT_BLT_PIXEL &fg, EFI_GRAPHICS_OUTPUT_BLT_PIXEL &bg) {
  fg = info != nullptr ? info->ForegroundColor : kWhite;
  bg = info != nullptr ? info->BackgroundColor : kBlack;
}

// Draws c with its top-left corner at (x, y) into a bitmap of the given
// size, clipping what falls outside.
void DrawGlyph(CHAR16 c, EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap, UINTN width, UINTN height, UINTN x, UINTN y,
               EFI_GRAPHICS_OUTPUT_BLT_PIXEL fg, EFI_GRAPHICS_OUTPUT_BLT_PIXEL bg) {
  const UINT16 w = WidthOf(c);
  for (UINTN row = 0; row < kGlyphHeight; ++row) {
    for (UINTN column = 0; column < w; ++column) {
      // Pixels outside are skipped one by one, so a glyph may be cut at the right or bottom edge.
      if (x + column >= width || y + row >= height) continue;
      // The outline runs from row 3 to the baseline at row 15 and leaves one blank column on each
      // side. In a narrow cell it spans columns 1 to 6, in a wide one 1 to 14.
      const bool edge = row >= 3 && row <= kBaseline && column >= 1 && column < w - 1U &&
                        (row == 3 || row == kBaseline || column == 1 || column == w - 2U);
      // The rest of the cell gets the background colour, so drawing overwrites what was there
      // before.
      bitmap[(y + row) * width + x + column] = (edge && c != u' ') ? fg : bg;
    }
  }
}

EFI_STATUS EFIAPI GetGlyph(const EFI_HII_FONT_PROTOCOL *, CHAR16 c, const EFI_FONT_DISPLAY_INFO *info,
                           EFI_IMAGE_OUTPUT **blt, UINTN *baseline) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("GetGlyph", TPL_NOTIFY)) return *fault;
  // The caller's pointer must be null on entry, as this function always makes a new image.
  if (blt == nullptr || *blt != nullptr) return EFI_INVALID_PARAMETER;
  const UINT16 width = WidthOf(c);
  auto *image = static_cast<EFI_IMAGE_OUTPUT *>(m.Allocate(sizeof(EFI_IMAGE_OUTPUT)));
  auto *bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(
      m.Allocate(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) * width * kGlyphHeight));
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL fg, bg;
  Colours(info, fg, bg);
  DrawGlyph(c, bitmap, width, kGlyphHeight, 0, 0, fg, bg);
  image->Width = width;
  image->Height = kGlyphHeight;
  image->Image.Bitmap = bitmap;
  *blt = image;
  if (baseline != nullptr) *baseline = kBaseline;
  // A missing character still yields a complete image; the warning is the one difference.
  return CurrentHii().missingGlyphs_.contains(c) ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

EFI_STATUS EFIAPI StringToImage(const EFI_HII_FONT_PROTOCOL *, EFI_HII_OUT_FLAGS flags, const CHAR16 *string,
                                const EFI_FONT_DISPLAY_INFO *info, EFI_IMAGE_OUTPUT **blt, UINTN x, UINTN y,
                                EFI_HII_ROW_INFO **rows, UINTN *rowCount, UINTN *columns) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("StringToImage", TPL_NOTIFY)) return *fault;
  if (string == nullptr || blt == nullptr) return EFI_INVALID_PARAMETER;
  // Drawing to the screen needs an image from the caller, since that is where the screen protocol
  // is found.
  if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0 && *blt == nullptr) return EFI_INVALID_PARAMETER;
  const Hii &hii = CurrentHii();
  bool unknown = false;
  std::u16string drawn;
  for (const CHAR16 *c = string; *c != 0; ++c) {
    if (hii.missingGlyphs_.contains(*c)) {
      unknown = true;
      // With this flag a missing character is left out and takes up no width. Without it the box
      // is drawn and the final status becomes a warning.
      if ((flags & EFI_HII_IGNORE_IF_NO_GLYPH) != 0) continue;
    }
    drawn.push_back(*c);
  }
  UINTN width = 0;
  for (CHAR16 c : drawn) width += WidthOf(c);

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL fg, bg;
  Colours(info, fg, bg);
  // One row of cells is rendered here first, whatever the destination. An empty string still gets
  // a one-pixel-wide buffer, so the data pointer is valid.
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> line(std::max<UINTN>(width, 1) * kGlyphHeight);
  UINTN pen = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    DrawGlyph(drawn[i], line.data(), width, kGlyphHeight, pen, 0, fg, bg);
    // The offset includes x: a narrow character followed by a wide one at x = 10 gives 10 and 18.
    if (columns != nullptr) columns[i] = x + pen;
    pen += WidthOf(drawn[i]);
  }

  // A new image has to include the offset as well as the text. With x = 10, y = 5 and a text width
  // of 24 it is 34 by 24 pixels, and the area left of and above the text is background.
  if (*blt == nullptr) {
    auto *image = static_cast<EFI_IMAGE_OUTPUT *>(m.Allocate(sizeof(EFI_IMAGE_OUTPUT)));
    auto *bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(
        m.Allocate(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) * (x + width) * (y + kGlyphHeight)));
    std::fill(bitmap, bitmap + (x + width) * (y + kGlyphHeight), bg);
    image->Width = static_cast<UINT16>(x + width);
    image->Height = static_cast<UINT16>(y + kGlyphHeight);
    image->Image.Bitmap = bitmap;
    *blt = image;
  }
  EFI_IMAGE_OUTPUT *target = *blt;
  if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) {
    EFI_GRAPHICS_OUTPUT_PROTOCOL *screen = target->Image.Screen;
    // Cuts the text at the right edge of the target, and avoids an unsigned wrap when x is already
    // beyond it. The row stride passed to Blt stays the full text width, since that is how the
    // line is laid out.
    const UINTN visible = x >= target->Width ? 0 : std::min<UINTN>(width, target->Width - x);
    if (visible != 0 && width != 0)
      screen->Blt(screen, line.data(), EfiBltBufferToVideo, 0, 0, x, y, visible,
                  std::min<UINTN>(kGlyphHeight, y >= target->Height ? 0 : target->Height - y),
                  width * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL));
  } else {
    // The same clipping for a bitmap. Pixels of an existing image outside the text cells are left
    // as they were.
    for (UINTN row = 0; row < kGlyphHeight && y + row < target->Height; ++row)
      for (UINTN column = 0; column < width && x + column < target->Width; ++column)
        target->Image.Bitmap[(y + row) * target->Width + x + column] = line[row * width + column];
  }
  if (rows != nullptr) {
    auto *row = static_cast<EFI_HII_ROW_INFO *>(m.Allocate(sizeof(EFI_HII_ROW_INFO)));
    *row = {0, drawn.empty() ? 0 : drawn.size() - 1, kGlyphHeight, width, kBaseline};
    *rows = row;
  }
  // The text is never wrapped, so there is one row however long the string is.
  if (rowCount != nullptr) *rowCount = 1;
  return unknown && (flags & EFI_HII_IGNORE_IF_NO_GLYPH) == 0 ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

EFI_STATUS EFIAPI StringIdToImage(const EFI_HII_FONT_PROTOCOL *self, EFI_HII_OUT_FLAGS flags, EFI_HII_HANDLE list,
                                  EFI_STRING_ID id, const CHAR8 *language, const EFI_FONT_DISPLAY_INFO *info,
                                  EFI_IMAGE_OUTPUT **blt, UINTN x, UINTN y, EFI_HII_ROW_INFO **rows, UINTN *rowCount,
                                  UINTN *columns) {
  Hii &hii = CurrentHii();
  // Holds 511 characters and the terminator. For a longer string GetString returns
  // EFI_BUFFER_TOO_SMALL, which is passed on without drawing.
  CHAR16 text[512];
  UINTN size = sizeof text;
  // A null language means en-US. The arguments for drawing are checked later, in StringToImage, so
  // a failed lookup is reported first.
  const EFI_STATUS status =
      hii.string_.GetString(&hii.string_, language == nullptr ? "en-US" : language, list, id, text, &size, nullptr);
  if (EFI_ERROR(status)) return status;
  return StringToImage(self, flags, text, info, blt, x, y, rows, rowCount, columns);
}

EFI_STATUS EFIAPI GetFontInfo(const EFI_HII_FONT_PROTOCOL *, void **, const EFI_FONT_DISPLAY_INFO *,
                              EFI_FONT_DISPLAY_INFO **, const CHAR16 *) {
  return EFI_NOT_FOUND;
}

}  // namespace

// The order must match the members of the protocol structure, as the initialisers are positional.
void FillFontProtocol(EFI_HII_FONT_PROTOCOL &protocol) {
  protocol = {StringToImage, StringIdToImage, GetGlyph, GetFontInfo};
}

}  // namespace sim
