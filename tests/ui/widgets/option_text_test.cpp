// Colour prefixes and markup options in texts that other drivers supply.
#include <gtest/gtest.h>

#include "ui/widgets/option_text.h"

namespace {

// Visible points into the parsed text and is not terminated at the visible end, so the length has
// to go with it; without it ", world" would follow "Hello".
std::u16string Visible(const ColourPrefixText &text) { return std::u16string(text.Visible, text.Length); }

TEST(OptionText, ColourPrefixGivesColoursAndVisibleText) {
  //                     0123456789012345678901234
  const CHAR16 *text = u"[:C 05 FF00FF00 FF112233 Hello, world";
  ColourPrefixText parsed;
  ASSERT_TRUE(ParseColourPrefix(text, &parsed));
  // The length digits stand at 4 and 5, the colours at 7 to 14 and 16 to 23, and the text starts
  // at 25. Length 05 keeps five characters.
  EXPECT_EQ(Visible(parsed), u"Hello");
  EXPECT_EQ(parsed.TextColour, 0xFF00FF00u);
  EXPECT_EQ(parsed.BackgroundColour, 0xFF112233u);
}

TEST(OptionText, ColourPrefixDigitsAreUpperCaseOnly) {
  ColourPrefixText parsed;
  ASSERT_TRUE(ParseColourPrefix(u"[:C 0a ffFFffFF 0000000A Hi there", &parsed));
  // "0a" reads as 00 and "ffFFffFF" as 00FF00FF.
  EXPECT_EQ(parsed.Length, 0u);
  EXPECT_EQ(parsed.TextColour, 0x00FF00FFu);
  EXPECT_EQ(parsed.BackgroundColour, 0x0000000Au);
}

TEST(OptionText, ShortOrMissingTextsArePlain) {
  ColourPrefixText parsed;
  // The 99 is a marker: a failed parse must leave the result untouched, so a caller's earlier
  // values survive.
  parsed.Length = 99;
  for (const CHAR16 *text : {static_cast<const CHAR16 *>(nullptr), u"", u"[", u"[:", u"[:C", u"[:C 05 FF00FF00 FF1122",
                             u"[:C 05 FF00FF00 FF11223", u"Plain option text that is long enough"}) {
    EXPECT_FALSE(ParseColourPrefix(text, &parsed));
  }
  EXPECT_EQ(parsed.Length, 99u);
}

TEST(OptionText, ColourPrefixLengthStopsAtTheTextsEnd) {
  ColourPrefixText parsed;
  ASSERT_TRUE(ParseColourPrefix(u"[:C FF FFFFFFFF FF000000 abc", &parsed));
  // The prefix asks for 255 characters but three remain, so the length is cut to 3. A prefix with
  // nothing after it is still accepted, with length 0.
  EXPECT_EQ(Visible(parsed), u"abc");
  ASSERT_TRUE(ParseColourPrefix(u"[:C 05 FFFFFFFF FF000000 ", &parsed));
  EXPECT_EQ(parsed.Length, 0u);
}

TEST(OptionText, MarkupFields) {
  struct Case {
    const CHAR16 *text;
    MarkupKind kind;
    UINT32 colour;
    std::u16string shown;
  };
  //            0123456789012
  const Case cases[] = {
      {u"[:X 0C R    ]Temperature is high", MarkupKind::TextOnly, kMarkupRedColour, u"Temperature "},
      {u"[:N 03 G    ]Fan", MarkupKind::Normal, kMarkupPlainColour, u"Fan"},
      {u"[:X FF R    ]short", MarkupKind::TextOnly, kMarkupRedColour, u"short"},
      {u"[:X 05 R    ]", MarkupKind::TextOnly, kMarkupRedColour, u""},
  };
  // 0C is 12, which keeps "Temperature" and the space after it. FF asks for 255 and is cut to the
  // five letters of "short".
  for (const Case &c : cases) {
    MarkupText parsed;
    ASSERT_TRUE(ParseMarkupOption(c.text, &parsed));
    EXPECT_EQ(parsed.Kind, c.kind);
    EXPECT_EQ(parsed.Colour, c.colour);
    EXPECT_EQ(std::u16string(parsed.Text, parsed.Length), c.shown);
  }
}

TEST(OptionText, MarkupLengthIsCappedAtTheReadLimit) {
  std::u16string text = u"[:X FF R    ]";
  text.append(200, u'x');
  MarkupText parsed;
  ASSERT_TRUE(ParseMarkupOption(text.c_str(), &parsed));
  // The prefix asks for 255 and 200 characters are there, yet the limit decides.
  EXPECT_EQ(parsed.Length, kMarkupTextLimit);
}

TEST(OptionText, HiddenThirdOptionNeedsThreeOptionsAndMarkup) {
  const CHAR16 *markup = u"[:X 0C R    ]Temperature";
  EXPECT_TRUE(HasHiddenThirdOption(3, markup));
  EXPECT_FALSE(HasHiddenThirdOption(4, markup));
  EXPECT_FALSE(HasHiddenThirdOption(2, markup));
  EXPECT_FALSE(HasHiddenThirdOption(3, u"Auto"));
  // The two texts below break the prefix in different ways: one ends before the closing bracket,
  // the other has a different character at position 12.
  EXPECT_FALSE(HasHiddenThirdOption(3, u"[:X 0C R"));
  EXPECT_FALSE(HasHiddenThirdOption(3, u"[:X 0C R    )x"));
  EXPECT_FALSE(HasHiddenThirdOption(3, nullptr));
}

}  // namespace
