// The layout over real glyphs: colour sequences, lines recorded for any
// length of text, the caller's text left alone, and hit tests.
#include <gtest/gtest.h>

#include <string>

#include "SkCanvas.h"
#include "tests/ui/text/text_test_support.h"
#include "ui/runtime/text/colour_escape.h"
#include "ui/runtime/text/text_layout.h"

namespace {

using TextLayoutTest = TextTest;

const CHAR16 *C(const char16_t *s) { return reinterpret_cast<const CHAR16 *>(s); }
UINTN Len(const char16_t *s) { return std::char_traits<char16_t>::length(s); }

std::u16string Stripped(const char16_t *text) {
  UINTN length = 0;
  PoolPtr<CHAR16> copy = StripColourEscapes(C(text), Len(text), &length);
  return std::u16string(reinterpret_cast<const char16_t *>(copy.get()), length);
}

TEST_F(TextLayoutTest, ColourSequencesAreRecognisedAsWritten) {
  struct Case {
    const char16_t *Text;
    const char16_t *Stripped;
    bool Changes;
    UINT32 Colour;
  };
  const Case cases[] = {
      {u"AB\x1b[0;31;0mCD", u"ABCD", true, 0xFFFF0037},
      {u"AB\\x1b[1;45;40mCD", u"ABCD", true, 0xFFFFFFFF},
      {u"AB\x1b[0;38;0mCD", u"ABCD", true, 0xFF101010},
      {u"AB\x1b[0;99;0mCD", u"ABCD", true, 0xFF000000},
      {u"AB\x1b[1;31mCD", u"ABCD", false, 0},
      {u"AB\x1b[mCD", u"ABCD", false, 0},
      {u"AB\x1b[0;31;0000000mCD", u"AB\x1b[0;31;0000000mCD", false, 0},
  };
  for (const Case &c : cases) {
    const std::string name(c.Text, c.Text + Len(c.Text));
    EXPECT_EQ(Stripped(c.Text), c.Stripped) << name;
    const ColourEscape escape = MatchColourEscape(C(c.Text) + 2, Len(c.Text) - 2);
    EXPECT_EQ(escape.ChangesColour, c.Changes) << name;
    if (c.Changes) EXPECT_EQ(escape.Colour, c.Colour) << name;
  }
}

TEST_F(TextLayoutTest, DrawsEveryLineOfALongTextWithoutTouchingIt) {
  // Constant text: any write to it faults.
  static const char16_t kText[] =
      u"l01\tx\r\nl02\nl03\nl04\nl05\nl06\nl07\nl08\nl09\nl10\nl11\nl12\nl13\nl14\nl15\nl16\nl17\nl18\nl19\nl20\n"
      u"l21\nl22\nl23\nl24\nl25\nl26\nl27\nl28\nl29\nl30\nl31\nl32\nl33\nl34\nl35\nl36\nl37\nl38\nl39\nl40\n"
      u"l41\nl42\nl43\nl44\nl45\nl46\nl47\nl48\nl49\nl50\nl51\nl52\nl53\nl54\nl55\nl56\nl57\nl58\nl59\nl60";
  const SkPaint paint = Paint(10);
  TextLayout layout;
  layout.Box = TextBox{0, 0, 200, 100000};
  layout.LineExtra = 0;
  CSurface surface(200, 1000);
  TextLayoutDraw(layout, surface.Canvas(), C(kText), Len(kText), paint);
  ASSERT_EQ(layout.LineCount, 60u);
  EXPECT_EQ(layout.Lines[0].End - layout.Lines[0].Start, 6u)
      << "the tab and return are drawn as spaces, the line feed not";
  EXPECT_EQ(layout.Lines[59].Baseline - layout.Lines[0].Baseline, 59 * 10);
  EXPECT_EQ(TextLayoutCountLines(layout), 60u);
}

TEST_F(TextLayoutTest, TheLastLineThatFitsTheBoxIsDrawn) {
  const SkPaint paint = Paint(10);
  for (float top : {0.0f, 30.0f}) {
    TextLayout layout;
    layout.LineExtra = 4;
    const float lineHeight = 14;
    layout.Box = TextBox{0, top, 200, top + 3 * lineHeight};
    CSurface surface(200, 200);
    TextLayoutDraw(layout, surface.Canvas(), C(u"one\ntwo\nthree\nfour"), 18, paint);
    EXPECT_EQ(layout.LineCount, 3u) << "box top " << top;
  }
}

TEST_F(TextLayoutTest, HitTestsFindCharacterEdges) {
  const SkPaint paint = Paint(20);
  TextLayout layout;
  layout.Box = TextBox{0, 0, 400, 100};
  CSurface surface(400, 100);
  TextLayoutDraw(layout, surface.Canvas(), C(u"abcd"), 4, paint);
  ASSERT_EQ(layout.LineCount, 1u);
  const INT32 ab = MeasureTextWidth(C(u"ab"), C(u"ab") + 2, paint);
  const INT32 abc = MeasureTextWidth(C(u"abc"), C(u"abc") + 3, paint);
  EXPECT_EQ(TextLayoutHitTestLine(layout, 3, 0, ab), 2u) << "exactly on an edge";
  EXPECT_EQ(TextLayoutHitTestLine(layout, 3, 0, ab + 1), 3u);
  EXPECT_EQ(TextLayoutHitTestLine(layout, 4, 0, ab + 1), 2u);
  EXPECT_EQ(TextLayoutHitTestLine(layout, 0, 0, ab + 1), 0u);
  EXPECT_EQ(TextLayoutNearestCaret(layout, 0, ab + 1), 2u);
  EXPECT_EQ(TextLayoutNearestCaret(layout, 0, abc - 1), 3u);
  EXPECT_EQ(TextLayoutNearestCaret(layout, 0, 10000), 4u);
  EXPECT_EQ(TextLayoutNearestCaret(layout, 5, 10), 0u) << "no such line";
}

}  // namespace

namespace {

TEST_F(TextLayoutTest, ATextEditedInPlaceIsDrawnAsItIsNow) {
  const SkPaint paint = Paint(20);
  char16_t buffer[] = u"iiii";
  TextLayout layout;
  layout.Box = TextBox{0, 0, 400, 100};
  CSurface surface(400, 100);
  TextLayoutDraw(layout, surface.Canvas(), C(buffer), 4, paint);
  buffer[0] = u'W';
  TextLayoutDraw(layout, surface.Canvas(), C(buffer), 4, paint);
  const INT32 wide = MeasureTextWidth(C(u"W"), C(u"W") + 1, paint);
  EXPECT_EQ(TextLayoutHitTestLine(layout, 3, 0, wide), 1u) << "measured with the W, not the old i";
}

}  // namespace

namespace {

TEST_F(TextLayoutTest, AShadowIsDrawnInOneColourWhateverTheSequences) {
  SkPaint paint = Paint(30);
  paint.setColor(0xFF00FF00);
  TextLayout layout;
  layout.Box = TextBox{0, 0, 300, 60};
  layout.IgnoreColours = true;
  CSurface surface(300, 60);
  surface.Erase(0);
  TextLayoutDraw(layout, surface.Canvas(), C(u"HH\x1b[0;31;0mHH"), 13, paint);
  int inked = 0;
  for (int i = 0; i < 300 * 60; ++i) {
    const UINT32 pixel = surface.Pixels()[i];
    if ((pixel >> 24) == 0) continue;
    ++inked;
    EXPECT_EQ((pixel >> 16) & 0xFF, 0u) << "no red in the shadow";
  }
  EXPECT_GT(inked, 100);
}

}  // namespace

namespace {

// Columns: each tab moves the pen to the first stop past it, so a column
// starts there whatever came before; a tab past the last stop is a space.
TEST_F(TextLayoutTest, TabsStartTheNextColumnAtItsStop) {
  const SkPaint paint = Paint(16);
  const INT32 c = MeasureTextWidth(C(u"c"), C(u"c") + 1, paint);
  ASSERT_GT(MeasureTextWidth(C(u"WWWWWWWW"), C(u"WWWWWWWW") + 8, paint), 60) << "passes the first stop";
  constexpr INT32 kBoxLeft = 20;
  const struct {
    const char *Name;
    const char16_t *Text;
    INT32 From, To;  // where the red I's ink may start, from the box's left
  } cases[] = {
      {"short first column", u"ab\t\x1b[0;31;0mI", 60, 63},
      {"empty first column", u"\t\x1b[0;31;0mI", 60, 63},
      {"first column past the first stop", u"WWWWWWWW\t\x1b[0;31;0mI", 150, 153},
      {"two tabs", u"a\tb\t\x1b[0;31;0mI", 150, 153},
      {"past the last stop", u"a\tb\tc\t\x1b[0;31;0mI", 150 + c, 150 + c + 16},
  };
  for (const auto &k : cases) {
    TextLayout layout;
    layout.Box = TextBox{kBoxLeft, 0, 400, 30};
    layout.TabStops = {60, 150};
    layout.TabStopCount = 2;
    CSurface surface(400, 30);
    surface.Erase(0);
    TextLayoutDraw(layout, surface.Canvas(), C(k.Text), Len(k.Text), paint);
    // The leftmost red ink: the I's.
    int left = -1;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        const UINT32 pixel = surface.Pixels()[y * surface.Width() + x];
        const bool red = (pixel >> 24) > 64 && ((pixel >> 16) & 0xFF) > 64;
        if (red && (left < 0 || x < left)) left = x;
      }
    }
    ASSERT_GE(left, 0) << k.Name;
    EXPECT_GE(left, kBoxLeft + k.From) << k.Name;
    EXPECT_LE(left, kBoxLeft + k.To) << k.Name;
  }
}

}  // namespace
