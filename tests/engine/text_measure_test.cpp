// String widths in cell units over a font whose glyph widths the test
// decides: narrow Latin, wide CJK, a missing glyph, a failing font.
#include "engine/forms/text_measure.h"

#include <array>
#include <set>

#include "engine/forms/hii_strings.h"
#include "platform/pool.h"
#include "tests/engine_util/hii_packages.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

struct FakeFont {
  EFI_HII_FONT_PROTOCOL Protocol{};
  std::set<CHAR16> Missing;
  CHAR16 Broken = 0;
  UINTN Asked = 0;
};
FakeFont *gFont = nullptr;

EFI_STATUS EFIAPI FakeGetGlyph(const EFI_HII_FONT_PROTOCOL *, CHAR16 character, const EFI_FONT_DISPLAY_INFO *,
                               EFI_IMAGE_OUTPUT **image, UINTN *baseline) {
  ++gFont->Asked;
  if (character == gFont->Broken) return EFI_DEVICE_ERROR;
  auto *out = static_cast<EFI_IMAGE_OUTPUT *>(AllocateZeroPool(sizeof(EFI_IMAGE_OUTPUT)));
  const bool missing = gFont->Missing.count(character) != 0;
  const bool wide = character >= 0x3000;
  // A missing glyph comes back as the font's replacement box, as wide as
  // a wide character, so only the blank's width may be counted.
  out->Width = missing || wide ? 16 : 8;
  out->Height = 19;
  out->Image.Bitmap = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(AllocateZeroPool(out->Width * 19 * sizeof(UINT32)));
  *image = out;
  if (baseline != nullptr) *baseline = 15;
  return missing ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

class TextMeasure : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    font_.Protocol.GetGlyph = FakeGetGlyph;
    gFont = &font_;
    gHiiFont = &font_.Protocol;
  }
  void TearDown() override {
    FreeGlyphWidthTable();
    gHiiFont = nullptr;
    UtilMachineTest::TearDown();
  }
  FakeFont font_;
};

TEST_F(TextMeasure, WidthsInCellUnits) {
  struct Case {
    const CHAR16 *Text;
    UINT64 Width;
  };
  const Case cases[] = {
      {nullptr, 0},      {u"", 0},
      {u"Hi", 38},       {u"\u4E2D", 38},  // one wide CJK character covers two cells
      {u"a\u4E2Db", 76}, {u"Boot menu", 9 * 19},
  };
  for (const Case &c : cases) EXPECT_EQ(GetStringPixelWidth(c.Text), c.Width) << (c.Text ? "text" : "NULL");
}

TEST_F(TextMeasure, MissingGlyphCountsAsABlankAndIsAskedAgain) {
  font_.Missing = {u'\u4E00'};
  EXPECT_EQ(GetStringPixelWidth(u"a\u4E00b"), 3 * 19u);
  ASSERT_NE(gGlyphWidthTable, nullptr);
  EXPECT_EQ(gGlyphWidthTable[u'\u4E00'], 0);
  EXPECT_EQ(gGlyphWidthTable[u' '], 8);

  // Known glyphs come from the table; the missing one is asked again.
  font_.Asked = 0;
  EXPECT_EQ(GetStringPixelWidth(u"ab\u4E00"), 3 * 19u);
  EXPECT_GE(font_.Asked, 1u);
  font_.Missing.clear();
  EXPECT_EQ(GetStringPixelWidth(u"\u4E00"), 38u);  // once the font has it, its own wide width
}

TEST_F(TextMeasure, FontErrorReturnsTheWidthSoFar) {
  font_.Broken = u'x';
  EXPECT_EQ(GetStringPixelWidth(u"abxcd"), 38u);
}

}  // namespace

TEST_F(TextMeasure, PackageStringsMeasureInCellsAndTheLongestLineCounts) {
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  gHiiFont = &font_.Protocol;
  const EFI_HII_HANDLE handle = hii_packages::Register(
      BS(), hii_packages::SmallList({{"en-US", {{1, u"Boot\r\nBoot menu\r\nExit"}, {2, u"a\u4E2Db"}}}}, 2));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GetStringWidthInCells(handle, 2), 4u);
  EXPECT_EQ(GetLongestLineWidthInCells(handle, 1), 9u);
  EXPECT_EQ(GetLongestLineWidthInCells(handle, 2), 4u);  // a single line
  EXPECT_EQ(GetStringWidthInCells(handle, 0xFFFF), 0u);
  EXPECT_EQ(GetStringWidthInCells(handle, 7), 0u);  // no such string
  EXPECT_EQ(GetLongestLineWidthInCells(handle, 7), 0u);
}

namespace {

// A line rendered by the machine's font: its glyphs draw a frame in the
// foreground colour on the background colour, 8 or 16 pixels wide and 19
// high.
class GlyphBitmap : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  }
};

TEST_F(GlyphBitmap, LineIsDrawnInTheGivenColoursAtItsFullSize) {
  constexpr UINT32 kRed = 0x00FF0000;
  constexpr UINT32 kBlue = 0x000000FF;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap = nullptr;
  UINTN width = 0;
  UINTN stride = 0;
  ASSERT_EQ(GetGlyphsForString(u"H\u4E2D", kRed, kBlue, &width, &bitmap, &stride), EFI_SUCCESS);
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> owned(bitmap);
  EXPECT_EQ(width, 24u);
  EXPECT_EQ(stride, 24u);
  auto at = [&](UINTN x, UINTN y) {
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &p = bitmap[y * stride + x];
    return std::array<UINT8, 3>{p.Red, p.Green, p.Blue};
  };
  const std::array<UINT8, 3> red = {255, 0, 0}, blue = {0, 0, 255};
  EXPECT_EQ(at(1, 3), red);  // the narrow glyph's frame
  EXPECT_EQ(at(9, 3), red);  // the wide glyph's, after 8 pixels
  EXPECT_EQ(at(22, 15), red);
  EXPECT_EQ(at(0, 0), blue);
  EXPECT_EQ(at(23, 18), blue);  // the last pixel of the 19th row
}

TEST_F(GlyphBitmap, FailedRenderingGivesNoBitmap) {
  for (int call : {1, 2}) {
    Machine().Inject({"StringToImage", call, EFI_DEVICE_ERROR});
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *bitmap = nullptr;
    UINTN width = 0;
    UINTN stride = 0;
    EXPECT_EQ(GetGlyphsForString(u"Hi", 0xFFFFFF, 0, &width, &bitmap, &stride), EFI_DEVICE_ERROR) << call;
    EXPECT_EQ(bitmap, nullptr) << call;
    Machine().ClearFaults();
  }
}

}  // namespace
