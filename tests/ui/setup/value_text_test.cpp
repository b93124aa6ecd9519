// Values shown as text and typed text read back, across formats, widths,
// signedness and displays, with the bounds a box depends on: unsigned
// values above 2^63, overflow, texts without a terminator, and a time
// buffer sized by its form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/pool.h"
#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/setup/value_text.h"

namespace {

// Copies the text and gives its block back to the pool, so a text passed here must not be used or
// freed again. Null becomes "<null>", which keeps "no text" apart from an empty text.
std::u16string Take(CHAR16 *text) {
  if (text == nullptr) return u"<null>";
  std::u16string result(reinterpret_cast<const char16_t *>(text));
  FreePool(text);
  return result;
}

// Keeps the low bytes of the value, lowest first: 0x8000 with width 2 gives 00 80. The width may
// be at most 8, since the copy reads from a single UINT64.
std::vector<UINT8> Bytes(UINT64 value, UINTN width) {
  std::vector<UINT8> bytes(width);
  std::memcpy(bytes.data(), &value, width);
  return bytes;
}

// Lays out a whole EFI_TIME even when a test shows only the date or the time. Fields not named
// here stay zero.
std::vector<UINT8> TimeBytes(UINT16 year, UINT8 month, UINT8 day, UINT8 hour, UINT8 minute, UINT8 second) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  std::vector<UINT8> bytes(sizeof(time));
  std::memcpy(bytes.data(), &time, sizeof(time));
  return bytes;
}

// Texts are pool blocks that Take and the tests free, so the pool services have to stand for as
// long as a test runs.
class ValueTextTest : public ::testing::Test {
 protected:
  MallocBootServices pool_;
};

TEST_F(ValueTextTest, NumbersShowByWidthSignednessAndDisplay) {
  struct Case {
    UINT64 value;
    UINTN width;
    ValueFormat format;
    NumericDisplay display;
    std::u16string text;
  };
  constexpr auto S = NumericDisplay::SignedDecimal;
  constexpr auto U = NumericDisplay::UnsignedDecimal;
  constexpr auto H = NumericDisplay::Hexadecimal;
  // The same byte 0xFF shows as -1, 255 or FF: signedness matters in decimal, while hexadecimal
  // shows the bare bits, even for Int8. Hexadecimal also drops leading zeros, so
  // 0x0123456789ABCDEF starts with 1. The 64-bit rows sit on the limits, where a detour through a
  // signed type or a plain negation would go wrong.
  const Case cases[] = {
      {0xFF, 1, ValueFormat::Int8, S, u"-1"},
      {0xFF, 1, ValueFormat::UInt8, U, u"255"},
      {0xFF, 1, ValueFormat::UInt8, H, u"FF"},
      {0xFF, 1, ValueFormat::Int8, H, u"FF"},
      {0x8000, 2, ValueFormat::Int16, S, u"-32768"},
      {0xBEEF, 2, ValueFormat::UInt16, H, u"BEEF"},
      {0xFFFFFFFF, 4, ValueFormat::UInt32, U, u"4294967295"},
      {0x7FFFFFFF, 4, ValueFormat::Int32, S, u"2147483647"},
      {~UINT64{0}, 8, ValueFormat::UInt64, U, u"18446744073709551615"},
      {UINT64{1} << 63, 8, ValueFormat::Int64, S, u"-9223372036854775808"},
      {0x0123456789ABCDEF, 8, ValueFormat::UInt64, H, u"123456789ABCDEF"},
      {0, 4, ValueFormat::UInt32, U, u"0"},
  };
  for (const Case &c : cases) {
    std::vector<UINT8> bytes = Bytes(c.value, c.width);
    EXPECT_EQ(Take(ValueToDisplayString(bytes, c.format, c.display)), c.text) << c.value;
  }
  // A value shorter than its format's width has no text.
  std::vector<UINT8> shortValue = Bytes(1, 2);
  // Two bytes are given where UInt32 needs four. The answer is null, not a number read past the
  // end.
  EXPECT_EQ(Take(ValueToDisplayString(shortValue, ValueFormat::UInt32, U)), u"<null>");
}

TEST_F(ValueTextTest, BooleansDatesTimesAndTexts) {
  std::vector<UINT8> zero = {0}, seven = {7};
  EXPECT_EQ(Take(ValueToDisplayString(zero, ValueFormat::Boolean, {})), u"0");
  // Every non-zero byte counts as true, so 7 shows as 1 and not as 7.
  EXPECT_EQ(Take(ValueToDisplayString(seven, ValueFormat::Boolean, {})), u"1");
  std::vector<UINT8> time = TimeBytes(2024, 3, 7, 9, 5, 30);
  // One EFI_TIME serves all three formats. Each picks its own fields and pads to two digits, so
  // March 7 becomes 03/07.
  EXPECT_EQ(Take(ValueToDisplayString(time, ValueFormat::Date, {})), u"03/07/2024");
  EXPECT_EQ(Take(ValueToDisplayString(time, ValueFormat::Time, {})), u"09:05:30");
  EXPECT_EQ(Take(ValueToDisplayString(time, ValueFormat::ShortTime, {})), u"09:05");

  // A text that fills its storage without a terminator is cut at the end.
  const char16_t full[] = {u'A', u'B', u'C'};
  // Six bytes are exactly three characters, so the size of the span is the only thing that ends
  // this text.
  std::vector<UINT8> fullBytes(reinterpret_cast<const UINT8 *>(full), reinterpret_cast<const UINT8 *>(full) + 6);
  EXPECT_EQ(Take(ValueToDisplayString(fullBytes, ValueFormat::Text, {})), u"ABC");
  const char16_t shorter[] = u"Hi\0junk";
  // sizeof counts eight characters, the inner and the final terminator included. The text must
  // stop at the first terminator, leaving "junk" out although it lies within the span.
  std::vector<UINT8> shorterBytes(reinterpret_cast<const UINT8 *>(shorter),
                                  reinterpret_cast<const UINT8 *>(shorter) + sizeof(shorter));
  EXPECT_EQ(Take(ValueToDisplayString(shorterBytes, ValueFormat::Password, {})), u"Hi");
  // An empty value without a format gives an empty text, while a format that has no text at all,
  // as in the next check, gives null.
  EXPECT_EQ(Take(ValueToDisplayString({}, ValueFormat::Unformatted, {})), u"");
  EXPECT_EQ(Take(ValueToDisplayString(seven, ValueFormat::DragStrip, {})), u"<null>");
}

TEST_F(ValueTextTest, TimeTextsFitTheFormTheyUse) {
  EFI_TIME time{};
  time.Hour = 23;
  time.Minute = 59;
  time.Second = 58;
  // The short time code in long form still writes only the short text.
  CHAR16 *text = TimeToDisplayString(time, ValueFormat::ShortTime, false);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(text)), u"23:59");
  // Freed by hand, because the pointer was checked and read here without Take.
  FreePool(text);
  EXPECT_EQ(Take(TimeToDisplayString(time, ValueFormat::Time, true)), u"23:59");
  EXPECT_EQ(Take(TimeToDisplayString(time, ValueFormat::Time, false)), u"23:59:58");
  // Date is no time format, so it is refused with null even though the EFI_TIME is at hand.
  EXPECT_EQ(Take(TimeToDisplayString(time, ValueFormat::Date, false)), u"<null>");
}

// A refused text gives nullopt, which differs from a valid 0. Negative results come back as the
// 64-bit two's complement pattern, so -100 is compared as a UINT64.
TEST_F(ValueTextTest, TypedNumbersParseBySignednessAndRefuseOverflow) {
  struct Case {
    const char16_t *text;
    ValueFormat format;
    NumericDisplay display;
    std::optional<UINT64> value;
  };
  constexpr auto S = NumericDisplay::SignedDecimal;
  constexpr auto U = NumericDisplay::UnsignedDecimal;
  constexpr auto H = NumericDisplay::Hexadecimal;
  // Decimal stops at the first character that is no digit, so "12abc" is 12, but hexadecimal
  // refuses "12G" outright. The signed limits are uneven: -9223372036854775808 parses to the
  // pattern 1 << 63, while the same digits without the minus overflow. Unsigned decimal runs up to
  // 2^64 - 1 and refuses a minus sign. In hexadecimal, leading zeros do not count towards
  // overflow: five zeros and sixteen F still fit, but a 1 with sixteen zeros is 2^64 and does not.
  // An empty text is 0.
  const Case cases[] = {
      {u"23", ValueFormat::UInt8, U, 23},
      {u"  -100", ValueFormat::Int8, S, static_cast<UINT64>(INT64{-100})},
      {u"+5", ValueFormat::Int16, S, 5},
      {u"12abc", ValueFormat::UInt32, U, 12},
      {u"", ValueFormat::UInt32, U, 0},
      {u"18446744073709551615", ValueFormat::UInt64, U, ~UINT64{0}},
      {u"9223372036854775808", ValueFormat::UInt64, U, UINT64{1} << 63},
      {u"18446744073709551616", ValueFormat::UInt64, U, std::nullopt},
      {u"99999999999999999999999", ValueFormat::UInt64, U, std::nullopt},
      {u"-3", ValueFormat::UInt16, U, std::nullopt},
      {u"-9223372036854775808", ValueFormat::Int64, S, UINT64{1} << 63},
      {u"9223372036854775808", ValueFormat::Int64, S, std::nullopt},
      {u"7fffFFFF", ValueFormat::UInt32, H, 0x7FFFFFFF},
      {u"12G", ValueFormat::UInt32, H, std::nullopt},
      {u"FFFFFFFFFFFFFFFF", ValueFormat::UInt64, H, ~UINT64{0}},
      {u"00000FFFFFFFFFFFFFFFF", ValueFormat::UInt64, H, ~UINT64{0}},
      {u"10000000000000000", ValueFormat::UInt64, H, std::nullopt},
      {u"", ValueFormat::UInt64, H, 0},
      {u"5", ValueFormat::Text, U, std::nullopt},
  };
  for (const Case &c : cases) {
    // The text goes into the failure message one character at a time, narrowed to char, which
    // works because the cases are plain ASCII.
    EXPECT_EQ(DisplayStringToNumber(reinterpret_cast<const CHAR16 *>(c.text), c.format, c.display), c.value)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

TEST_F(ValueTextTest, NumbersRoundTripThroughTheirText) {
  struct Case {
    UINT64 value;
    UINTN width;
    ValueFormat format;
    NumericDisplay display;
  };
  // The values have their top bit set or are negative, so a sign lost or added on either way would
  // change the result. The Int64 row compares all 64 bits of the negative number.
  const Case cases[] = {
      {0xDEADBEEFCAFEF00D, 8, ValueFormat::UInt64, NumericDisplay::Hexadecimal},
      {0xDEADBEEFCAFEF00D, 8, ValueFormat::UInt64, NumericDisplay::UnsignedDecimal},
      {static_cast<UINT64>(INT64{-1234567890123}), 8, ValueFormat::Int64, NumericDisplay::SignedDecimal},
      {0xABCD, 2, ValueFormat::UInt16, NumericDisplay::Hexadecimal},
  };
  for (const Case &c : cases) {
    std::vector<UINT8> bytes = Bytes(c.value, c.width);
    CHAR16 *text = ValueToDisplayString(bytes, c.format, c.display);
    ASSERT_NE(text, nullptr);
    // The text is parsed in the same format and display that wrote it, and is freed only
    // afterwards.
    EXPECT_EQ(DisplayStringToNumber(text, c.format, c.display), c.value);
    FreePool(text);
  }
}

TEST_F(ValueTextTest, DigitCountsAndTypedReads) {
  // Zero counts as no digits, although ValueToDisplayString shows it as "0".
  EXPECT_EQ(GetValueDigitCount(0, NumericDisplay::SignedDecimal), 0);
  // The minus sign is counted: -5 takes 2 places and -100 takes 4.
  EXPECT_EQ(GetValueDigitCount(static_cast<UINT64>(INT64{-5}), NumericDisplay::SignedDecimal), 2);
  EXPECT_EQ(GetValueDigitCount(static_cast<UINT64>(INT64{-100}), NumericDisplay::SignedDecimal), 4);
  EXPECT_EQ(GetValueDigitCount(~UINT64{0}, NumericDisplay::UnsignedDecimal), 20);
  EXPECT_EQ(GetValueDigitCount(0x1000, NumericDisplay::Hexadecimal), 4);

  // Every read starts at the first byte, lowest byte first. Int8 sees 0x80 and Int16 sees 0xFF80,
  // and both extend to -128; UInt32 takes all four bytes as 0x3412FF80.
  std::vector<UINT8> bytes = {0x80, 0xFF, 0x12, 0x34};
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::Int8), static_cast<UINT64>(INT64{-128}));
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::UInt8), 0x80u);
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::Int16), static_cast<UINT64>(INT64{-128}));
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::UInt32), 0x3412FF80u);
  // Int64 needs eight bytes and only four are there. Text is refused for another reason: it is not
  // a number, whatever its size.
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::Int64), std::nullopt);
  EXPECT_EQ(ReadTypedValue(bytes, ValueFormat::Text), std::nullopt);
}

}  // namespace
