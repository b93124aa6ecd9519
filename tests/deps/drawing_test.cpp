// Text through Skia and FreeType from the two faces the setup uses, and the
// byte order of drawn pixels, which must match a Graphics Output frame.
#include <gtest/gtest.h>

#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkStream.h"
#include "SkTypeface.h"
#include "platform/uefi/protocols/graphics.h"
#include "tests/deps/fixture_files.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 80;
constexpr SkScalar kOriginX = 10;
constexpr SkScalar kBaseline = 55;
constexpr SkScalar kTextSize = 36;
constexpr int kSlack = 2;  // anti-aliasing may touch a pixel past the bounds

// "Latin Кириллица 中文 한국어"
constexpr char kFourScripts[] =
    "Latin \xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 "
    "\xE4\xB8\xAD\xE6\x96\x87 \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4";

class Face {
 public:
  explicit Face(const char *file) : bytes_(ReadFont(file)) {
    // The typeface takes the stream, also when it refuses it: the analyser
    // cannot see that inside the drawing library.
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
    typeface_.reset(SkTypeface::CreateFromStream(new SkMemoryStream(bytes_.data(), bytes_.size(), false), 0));
  }
  const sk_sp<SkTypeface> &typeface() const { return typeface_; }

 private:
  std::vector<unsigned char> bytes_;
  sk_sp<SkTypeface> typeface_;
};

SkPaint TextPaint(const Face &face) {
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setColor(SK_ColorBLACK);
  paint.setTextSize(kTextSize);
  paint.setTypeface(face.typeface());
  paint.setTextEncoding(SkPaint::kUTF8_TextEncoding);
  return paint;
}

std::vector<uint16_t> Glyphs(const SkPaint &paint, const char *text) {
  std::vector<uint16_t> glyphs(paint.textToGlyphs(text, strlen(text), nullptr));
  paint.textToGlyphs(text, strlen(text), glyphs.data());
  return glyphs;
}

struct Ink {
  int Dark = 0;      // every channel below 64
  int Grey = 0;      // anti-aliased edge: between 64 and 192
  int Outside = 0;   // inked pixels outside the measured bounds
  int Coloured = 0;  // black text on white has no colour in it
};

Ink Measure(const SkBitmap &bitmap, const SkIRect &bounds) {
  Ink ink;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const SkColor c = bitmap.getColor(x, y);
      const unsigned level = SkColorGetR(c);
      if (level != SkColorGetG(c) || level != SkColorGetB(c)) ++ink.Coloured;
      if (level == 255) continue;
      if (!bounds.contains(x, y)) ++ink.Outside;
      if (level < 64)
        ++ink.Dark;
      else if (level <= 192)
        ++ink.Grey;
    }
  }
  return ink;
}

struct TextCase {
  const char *File;
  const char *Text;
};

TEST(SkiaText, DrawsAntiAliasedTextWithinItsBounds) {
  const TextCase cases[] = {{"DroidSans.ttf", "Foyer Setup"}, {"wqy-microhei.ttc", kFourScripts}};
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.File);
    const Face face(c.File);
    ASSERT_TRUE(face.typeface());
    const SkPaint paint = TextPaint(face);
    for (uint16_t glyph : Glyphs(paint, c.Text)) EXPECT_NE(glyph, 0) << "a character the face lacks";

    SkBitmap bitmap;
    ASSERT_TRUE(bitmap.tryAllocPixels(SkImageInfo::MakeN32Premul(kWidth, kHeight)));
    SkCanvas canvas(bitmap);
    canvas.clear(SK_ColorWHITE);
    canvas.drawText(c.Text, strlen(c.Text), kOriginX, kBaseline, paint);

    SkRect bounds;
    paint.measureText(c.Text, strlen(c.Text), &bounds);
    bounds.offset(kOriginX, kBaseline);
    const SkIRect area = bounds.roundOut().makeOutset(kSlack, kSlack);
    ASSERT_LE(area.right(), kWidth);

    const Ink ink = Measure(bitmap, area);
    EXPECT_GT(ink.Dark, 100);
    EXPECT_GT(ink.Grey, 20);
    EXPECT_EQ(ink.Outside, 0);
    EXPECT_EQ(ink.Coloured, 0);
  }
}

TEST(SkiaText, LatinFaceLacksTheOtherScripts) {
  // So the first test's CJK glyphs really come from the setup face.
  const Face face("DroidSans.ttf");
  const std::vector<uint16_t> glyphs = Glyphs(TextPaint(face), "\xE4\xB8\xAD\xED\x95\x9C");
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0], 0);
  EXPECT_EQ(glyphs[1], 0);
}

TEST(SkiaPixels, LaidOutAsGraphicsOutputPixels) {
  struct ColourCase {
    SkColor Colour;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL Expected;
  };
  const ColourCase cases[] = {
      {SK_ColorRED, {0x00, 0x00, 0xFF, 0xFF}},
      {SK_ColorGREEN, {0x00, 0xFF, 0x00, 0xFF}},
      {SK_ColorBLUE, {0xFF, 0x00, 0x00, 0xFF}},
      {SkColorSetRGB(0x12, 0x34, 0x56), {0x56, 0x34, 0x12, 0xFF}},
  };
  for (const ColourCase &c : cases) {
    SkBitmap bitmap;
    ASSERT_TRUE(bitmap.tryAllocPixels(SkImageInfo::MakeN32Premul(4, 4)));
    SkCanvas canvas(bitmap);
    canvas.clear(SK_ColorWHITE);
    SkPaint fill;
    fill.setColor(c.Colour);
    canvas.drawRect(SkRect::MakeXYWH(1, 1, 2, 2), fill);

    const auto *pixels = static_cast<const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(bitmap.getPixels());
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL inside = pixels[1 * 4 + 1];
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL outside = pixels[0];
    EXPECT_EQ(inside.Blue, c.Expected.Blue);
    EXPECT_EQ(inside.Green, c.Expected.Green);
    EXPECT_EQ(inside.Red, c.Expected.Red);
    EXPECT_EQ(outside.Blue + outside.Green + outside.Red, 3 * 255);
  }
}

}  // namespace
