// A change line's texts: numbers at their question's width and sign, the
// stamp with its four-digit year, and lines that never cut what they hold.
#include <gtest/gtest.h>

#include <string>

#include "board/change_log/entry_text.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

namespace {

// The formatters hand out pool memory, so the platform layer is first given the simulated system
// table to allocate from.
class EntryTextTest : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
};

// Takes ownership, so the pool text is freed on return. A null result becomes a visible text that
// fails the comparison instead of crashing it.
std::u16string Take(PoolPtr<CHAR16> text) { return text ? std::u16string(text.get()) : u"<null>"; }

TEST_F(EntryTextTest, NumbersShowAtTheirWidthAndSign) {
  struct Case {
    UINT64 value;
    UINT32 width;
    NumericDisplay display;
    std::u16string text;
  };
  // The sign is the top bit of the given width: 0x8000 in two bytes is -32768. Hexadecimal has
  // lower-case digits and no padding. The 64-bit rows catch a value cut to 32 bits, and the
  // smallest signed value catches a plain negation, since its magnitude does not fit a signed
  // 64-bit integer.
  const Case cases[] = {
      {0x1F, 2, NumericDisplay::Hexadecimal, u"1f"},
      {0xABCD, 2, NumericDisplay::Hexadecimal, u"abcd"},
      {0xFFFFFFFFFFFFFFFFull, 8, NumericDisplay::Hexadecimal, u"ffffffffffffffff"},
      // Bits beyond the width are not the question's.
      {0x1FF, 1, NumericDisplay::UnsignedDecimal, u"255"},
      {0xFFFFFFFFFFFFFFFFull, 8, NumericDisplay::UnsignedDecimal, u"18446744073709551615"},
      {0x123456789ull, 8, NumericDisplay::UnsignedDecimal, u"4886718345"},
      {0xFF, 1, NumericDisplay::SignedDecimal, u"-1"},
      {0x7F, 1, NumericDisplay::SignedDecimal, u"127"},
      {0x8000, 2, NumericDisplay::SignedDecimal, u"-32768"},
      {0x80000000ull, 4, NumericDisplay::SignedDecimal, u"-2147483648"},
      {0x8000000000000000ull, 8, NumericDisplay::SignedDecimal, u"-9223372036854775808"},
      {0, 4, NumericDisplay::SignedDecimal, u"0"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Take(FormatNumericValue(c.value, c.width, c.display)), c.text)
        << std::hex << c.value << " width " << c.width;
  }
}

TEST_F(EntryTextTest, LinesHoldTheirWholeTextsAndPromptsLoseTheirOuterSpaces) {
  // An array and not a literal, because TrimSpaces edits the text in place. The space between the
  // two words has to stay.
  CHAR16 prompt[] = u"   Fast Boot  ";
  TrimSpaces(prompt);
  EXPECT_EQ(std::u16string(prompt), u"Fast Boot");
  // With nothing but spaces, trimming from the end must stop at the start of the buffer.
  CHAR16 spaces[] = u"   ";
  TrimSpaces(spaces);
  EXPECT_EQ(std::u16string(spaces), u"");

  EXPECT_EQ(Take(FormatChangeEntry(u"Fast Boot", u"Disabled", u"Enabled")), u"Fast Boot [Disabled]->[Enabled]");
  // Far past a hundred characters, nothing is cut.
  const std::u16string longPrompt(150, u'p');
  const std::u16string longValue(90, u'v');
  // The line is 248 characters long: 150 of prompt, 2 for the space and bracket, 90 of old value
  // and 6 for the rest.
  EXPECT_EQ(Take(FormatChangeEntry(longPrompt.c_str(), longValue.c_str(), u"x")),
            longPrompt + u" [" + longValue + u"]->[x]");
}

TEST_F(EntryTextTest, TheStampPrintsTheWholeYear) {
  EFI_TIME time{};
  time.Year = 2026;
  time.Month = 3;
  time.Day = 7;
  time.Hour = 9;
  time.Minute = 5;
  time.Second = 1;
  // Fields below ten are padded to two digits, as in 03 and 09.
  EXPECT_EQ(Take(FormatChangeStamp(time)), u"[2026/03/07 09:05:01]");
  // Above the 9999 that EFI_TIME allows, so the year has five digits and a fixed four-character
  // field would show.
  time.Year = 10000;
  EXPECT_EQ(Take(FormatChangeStamp(time)), u"[10000/03/07 09:05:01]");
}

}  // namespace
