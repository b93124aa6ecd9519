// The numbers of an entry box: capacity from the limits, reading and
// writing texts at the edges of 64 bits, commit checks and steps.
#include <gtest/gtest.h>

#include "platform/strings.h"
#include "ui/widgets/entry_number.h"

namespace {

// Runs tables of cases through the entry number functions, one row at a time. Values travel as
// plain 64-bit patterns in a UINT64, and the base in the rules or the argument decides whether a
// pattern is read as signed or not. Between them the tables follow a number from the room it needs
// and the characters it accepts, through parsing, range check and step grid, to stepping and back
// to text.
constexpr EntryBase kSigned = EntryBase::SignedDecimal;
constexpr EntryBase kUnsigned = EntryBase::UnsignedDecimal;
constexpr EntryBase kHex = EntryBase::Hexadecimal;

// Keeps the two's complement pattern: -5 becomes 2^64 - 5, and INT64_MIN becomes 1 << 63.
constexpr UINT64 Bits(INT64 value) { return static_cast<UINT64>(value); }

EntryNumberRules Rules(EntryBase base, UINT64 minimum, UINT64 maximum, UINT64 step) {
  EntryNumberRules rules;
  rules.Base = base;
  rules.Minimum = minimum;
  rules.Maximum = maximum;
  rules.Step = step;
  return rules;
}

bool Parse(const char16_t *text, EntryBase base, UINT64 *value) {
  return ParseEntryNumber(text, StrLen(text), base, value);
}

// The longer text of the two limits decides, with the minus sign counted: -100..100 needs 4, but
// -20..100 only 3. The full signed range needs 20, a sign and 19 digits, and 0..0 still needs one.
TEST(EntryNumber, CapacityFitsBothLimits) {
  struct Case {
    EntryNumberRules rules;
    UINT16 capacity;
  };
  const Case cases[] = {
      {Rules(kUnsigned, 0, 255, 1), 3},       {Rules(kSigned, Bits(-100), 100, 1), 4},
      {Rules(kSigned, Bits(-20), 100, 1), 3}, {Rules(kSigned, Bits(-100), 0, 1), 4},
      {Rules(kUnsigned, 0, 0, 0), 1},         {Rules(kHex, 0, 0xFFFF, 1), 4},
      {Rules(kUnsigned, 0, ~0ULL, 1), 20},    {Rules(kSigned, Bits(INT64_MIN), Bits(INT64_MAX), 1), 20},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(EntryCapacity(c.rules), c.capacity) << c.rules.Minimum << ".." << c.rules.Maximum;
  }
}

// The rows sit on both sides of each edge. 2^64 - 1 parses and 2^64 does not; signed, the
// magnitude 2^63 is accepted only behind a minus sign. An empty text, a lone minus and a digit
// foreign to the base are refused as well.
TEST(EntryNumber, ParsesByBaseAndRefusesOverflow) {
  struct Case {
    const char16_t *text;
    EntryBase base;
    bool ok;
    UINT64 value;
  };
  const Case cases[] = {
      {u"18446744073709551615", kUnsigned, true, ~0ULL},
      {u"9223372036854775808", kUnsigned, true, 1ULL << 63},
      {u"18446744073709551616", kUnsigned, false, 0},
      {u"99999999999999999999", kUnsigned, false, 0},
      {u"-9223372036854775808", kSigned, true, 1ULL << 63},
      {u"9223372036854775807", kSigned, true, Bits(INT64_MAX)},
      {u"9223372036854775808", kSigned, false, 0},
      {u"-5", kSigned, true, Bits(-5)},
      {u"-5", kUnsigned, false, 0},
      {u"ffFF", kHex, true, 0xFFFF},
      {u"FFFFFFFFFFFFFFFF", kHex, true, ~0ULL},
      {u"10000000000000000", kHex, false, 0},
      {u"12g", kHex, false, 0},
      {u"1a", kUnsigned, false, 0},
      {u"", kUnsigned, false, 0},
      {u"-", kSigned, false, 0},
  };
  for (const Case &c : cases) {
    UINT64 value = 0;
    const bool ok = Parse(c.text, c.base, &value);
    EXPECT_EQ(ok, c.ok) << static_cast<const void *>(c.text);
    // A refused row's 0 is just a filler, so the value is compared only when the parse succeeded
    // as expected.
    if (ok && c.ok) EXPECT_EQ(value, c.value);
  }
}

TEST(EntryNumber, FormatsAndReadsBackTheSameValue) {
  struct Case {
    UINT64 value;
    EntryBase base;
    const char16_t *text;
  };
  const Case cases[] = {
      {0, kUnsigned, u"0"},
      {(1ULL << 63) + 1, kUnsigned, u"9223372036854775809"},
      {~0ULL, kUnsigned, u"18446744073709551615"},
      {Bits(-100), kSigned, u"-100"},
      {Bits(INT64_MIN), kSigned, u"-9223372036854775808"},
      {0xABCDEF, kHex, u"ABCDEF"},
      {~0ULL, kHex, u"FFFFFFFFFFFFFFFF"},
  };
  for (const Case &c : cases) {
    CHAR16 text[kEntryNumberTextSize] = {};
    FormatEntryNumber(c.value, c.base, text, kEntryNumberTextSize);
    EXPECT_EQ(StrCmp(text, c.text), 0) << c.value;
    UINT64 back = 0;
    // Stops the test on failure, as back would then hold nothing worth comparing.
    ASSERT_TRUE(Parse(text, c.base, &back));
    EXPECT_EQ(back, c.value);
  }
}

// Four cells hold three digits and the terminator. The leading digits are the ones kept, and the
// last x must be overwritten for the comparison to end there.
TEST(EntryNumber, FormatStopsAtTheBuffer) {
  CHAR16 text[4] = {u'x', u'x', u'x', u'x'};
  FormatEntryNumber(123456, kUnsigned, text, 4);
  EXPECT_EQ(StrCmp(text, u"123"), 0);
}

// What a commit does with a typed value: refuse it outside the range, or
// round it down to the step grid from the minimum.
TEST(EntryNumber, CommitChecksRangeThenStepGrid) {
  struct Case {
    EntryNumberRules rules;
    UINT64 typed;
    bool accepted;
    UINT64 stored;
  };
  // The grid starts at the minimum, not at zero: 23 lies 13 above 10, which is two whole steps of
  // 5, so 20 is stored. Signed values also round towards the minimum: -45 lies 55 above -100, one
  // whole step of 30, giving -70. A step of 0 means no grid, and 77 stays 77.
  const Case cases[] = {
      {Rules(kUnsigned, 10, 100, 5), 23, true, 20},
      {Rules(kUnsigned, 10, 100, 5), 300, false, 0},
      {Rules(kUnsigned, 10, 100, 5), 5, false, 0},
      {Rules(kSigned, Bits(-100), 100, 1), 5, true, 5},
      {Rules(kSigned, Bits(-100), 100, 1), Bits(-101), false, 0},
      {Rules(kSigned, Bits(-100), 100, 30), Bits(-45), true, Bits(-70)},
      // A step wider than 8, 16 or 32 bits keeps its grid.
      {Rules(kUnsigned, 0, 100000, 1000), 2500, true, 2000},
      {Rules(kUnsigned, 0, ~0ULL, 0x100000000ULL), 0x2FFFFFFFFULL, true, 0x200000000ULL},
      {Rules(kUnsigned, 0, 255, 0), 77, true, 77},
  };
  for (const Case &c : cases) {
    const bool accepted = EntryInRange(c.rules, c.typed);
    EXPECT_EQ(accepted, c.accepted) << c.typed;
    // Alignment is checked only for values in range, the same order as in a commit.
    if (accepted && c.accepted) EXPECT_EQ(AlignEntryToStep(c.rules, c.typed), c.stored) << c.typed;
  }
}

TEST(EntryNumber, StepsStayInsideTheRangeWithoutWrapping) {
  struct Case {
    EntryNumberRules rules;
    UINT64 value;
    bool up;
    bool moved;
    UINT64 result;
  };
  // A step that would leave the range is refused, not cut short: 97 + 5 passes 100, so the value
  // stays 97. Near the ends of 64 bits the plain sum would wrap, as ~0 - 5 plus 10 gives 4, which
  // would look like a valid small number. A step landing exactly on the limit still counts, as
  // from ~0 - 10.
  const Case cases[] = {
      {Rules(kUnsigned, 10, 100, 5), 20, true, true, 25},
      {Rules(kUnsigned, 10, 100, 5), 100, true, false, 100},
      {Rules(kUnsigned, 10, 100, 5), 97, true, false, 97},
      {Rules(kUnsigned, 10, 100, 5), 10, false, false, 10},
      {Rules(kUnsigned, 0, 255, 1000), 0, false, false, 0},
      {Rules(kUnsigned, 0, ~0ULL, 10), ~0ULL - 5, true, false, ~0ULL - 5},
      {Rules(kUnsigned, 0, ~0ULL, 10), ~0ULL - 10, true, true, ~0ULL},
      {Rules(kSigned, Bits(-100), 100, 5), Bits(-100), false, false, Bits(-100)},
      {Rules(kSigned, Bits(-100), 100, 5), 0, false, true, Bits(-5)},
      {Rules(kSigned, Bits(INT64_MIN), Bits(INT64_MAX), 10), Bits(INT64_MAX - 3), true, false, Bits(INT64_MAX - 3)},
      {Rules(kSigned, Bits(INT64_MIN), Bits(INT64_MAX), 10), Bits(INT64_MIN + 3), false, false, Bits(INT64_MIN + 3)},
  };
  for (const Case &c : cases) {
    UINT64 value = c.value;
    EXPECT_EQ(StepEntryNumber(c.rules, c.up, &value), c.moved) << c.value;
    EXPECT_EQ(value, c.result) << c.value;
  }
}

TEST(EntryNumber, TypedCharacters) {
  struct Case {
    CHAR16 typed;
    EntryBase base;
    CHAR16 stored;
  };
  // A stored 0 means the character is refused. Hexadecimal letters are stored in upper case, so a
  // becomes A. The minus sign is refused here even for the signed base, although parsing accepts
  // it in front of a number.
  const Case cases[] = {
      {u'7', kUnsigned, u'7'}, {u'a', kHex, u'A'}, {u'F', kHex, u'F'}, {u'g', kHex, 0},
      {u'a', kUnsigned, 0},    {u' ', kSigned, 0}, {u'-', kSigned, 0}, {u'+', kHex, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(EntryNumberCharacter(c.typed, c.base), c.stored) << int(c.typed);
}

}  // namespace
