// Widths from the glyph cache agree with the drawing library's own
// measurement, and the line-fitting rules break where they say.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/text/text_test_support.h"

namespace {

using TextMeasure = TextTest;

INT32 Reference(const SkPaint &paint, const std::u16string &text) {
  return static_cast<INT32>(paint.measureText(text.data(), text.size() * sizeof(char16_t)));
}

const CHAR16 *Begin(const std::u16string &s) { return reinterpret_cast<const CHAR16 *>(s.data()); }
const CHAR16 *End(const std::u16string &s) { return Begin(s) + s.size(); }

TEST_F(TextMeasure, WidthsMatchTheLibrarysKernedMeasure) {
  const SkPaint paint = Paint(20);
  for (const std::u16string text : {u"abc", u"AVAWAY To", u"Boot Priority", u"iiiiWWWW", u"x"}) {
    EXPECT_EQ(MeasureTextWidth(Begin(text), End(text), paint), Reference(paint, text))
        << std::string(text.begin(), text.end());
  }
  EXPECT_EQ(MeasureTextWidth(nullptr, nullptr, paint), 0);
  const std::u16string empty;
  EXPECT_EQ(MeasureTextWidth(Begin(empty), End(empty), paint), 0);
}

TEST_F(TextMeasure, FitCharsStopsAtTheCharacterThatReachesTheWidth) {
  const SkPaint paint = Paint(20);
  const std::u16string text = u"abcdefgh";
  const INT32 four = Reference(paint, u"abcd");
  EXPECT_EQ(TextFitChars(Begin(text), End(text), paint, four), 4u);
  EXPECT_EQ(TextFitChars(Begin(text), End(text), paint, four + 1), 5u);
  EXPECT_EQ(TextFitChars(Begin(text), End(text), paint, 100000), text.size());
  // A character outside the basic plane is one character of two units.
  const std::u16string pair = u"a\U0001F600b";
  EXPECT_EQ(TextFitChars(Begin(pair), End(pair), paint, Reference(paint, u"a") + 1), 3u);
}

TEST_F(TextMeasure, FitWordsBreaksAtWhiteSpaceAsTheRulesSay) {
  const SkPaint paint = Paint(20);
  struct Case {
    const char *Name;
    std::u16string Text;
    INT32 Width;
    UINTN Expected;
  };
  const INT32 one = Reference(paint, u"one");
  const INT32 oneSpace = Reference(paint, u"one ");
  const Case cases[] = {
      {"all fits", u"one two", 100000, 7},
      {"second word overflows: the line ends before it", u"one two", oneSpace + 2, 4},
      {"overflow in white space takes the whole run", u"one    two", one + 1, 7},
      {"first word overflows: broken before the character", u"abcdefgh", Reference(paint, u"abc") + 1, 3},
      {"at least one character", u"Wide", 0, 1},
      {"a line feed ends the line and belongs to it", u"one\ntwo", 100000, 4},
      {"a NUL ends it too", std::u16string(u"ab\0cd", 5), 100000, 3},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(TextFitWords(Begin(c.Text), End(c.Text), paint, c.Width), c.Expected) << c.Name;
  }
}

}  // namespace
