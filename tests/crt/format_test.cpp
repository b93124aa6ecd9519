// snprintf against the host C library's, conversion by conversion.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/crt/crt_under_test.h"

namespace {

// Both calls get the same argument values. The length is compared as well as the text, because the
// return value can be wrong while the buffer is right.
template <typename... Arguments>
void ExpectSameAsHost(const char *format, Arguments... arguments) {
  char expected[512];
  char actual[512];
  const int expectedLength = std::snprintf(expected, sizeof(expected), format, arguments...);
  const int actualLength = Crt_snprintf(actual, sizeof(actual), format, arguments...);
  EXPECT_STREQ(actual, expected) << "format \"" << format << '"';
  EXPECT_EQ(actualLength, expectedLength) << "format \"" << format << '"';
}

TEST(Format, Integers) {
  ExpectSameAsHost("%d|%i|%u", 0, -42, 42u);
  ExpectSameAsHost("%d %d", INT_MIN, INT_MAX);
  ExpectSameAsHost("%ld %lld %lu %llu", LONG_MIN, LLONG_MAX, ULONG_MAX, 12345678901234ull);
  // The length modifiers cut the promoted int down first: 300 becomes 44 (300 - 256) as a char,
  // and 70000 becomes 4464 (70000 - 65536) as a short.
  ExpectSameAsHost("%hhd %hd %hhu %hu", 300, 70000, 300, 70000);
  ExpectSameAsHost("%zu %zd %jd %td", size_t{99}, static_cast<ptrdiff_t>(-7), intmax_t{-8}, ptrdiff_t{9});
  ExpectSameAsHost("%x %X %#x %#X %o %#o", 0xBEEFu, 0xBEEFu, 0xBEEFu, 0xBEEFu, 8u, 8u);
  // Zero is the exception to the # prefix: it prints as a bare 0 in both bases.
  ExpectSameAsHost("%#x %#o", 0u, 0u);
  // Zero padding goes between sign and digits, so -42 in width 5 is -0042.
  ExpectSameAsHost("[%5d] [%-5d] [%05d] [%+d] [% d] [%+05d]", 42, 42, 42, 42, 42, -42);
  // An integer's precision is its least number of digits: -7 as %8.3d is four spaces and -007.
  // Zero with precision 0 prints no digits at all, leaving empty brackets.
  ExpectSameAsHost("[%.3d] [%8.3d] [%-8.3x] [%.0d] [%.0x]", 7, -7, 0xAu, 0, 0u);
  // A negative width taken from an argument means left alignment: -6 with 4 gives the digit
  // followed by five spaces.
  ExpectSameAsHost("[%*d] [%-*d] [%.*d] [%*d]", 6, 1, 6, 2, 4, 3, -6, 4);
  ExpectSameAsHost("%08X|%02x|%016llx", 0xABCu, 5u, 0x1234ull);
}

TEST(Format, TextAndPointers) {
  // Precision limits how much of the string is used before the width pads it, so 6, 2 and "xyz"
  // give four spaces and xy.
  ExpectSameAsHost("[%s] [%10s] [%-10s] [%.3s] [%*.*s]", "abc", "abc", "abc", "abcdef", 6, 2, "xyz");
  ExpectSameAsHost("[%c] [%3c] [%-3c] 100%%", 'A', 'B', 'C');
  int value = 0;
  ExpectSameAsHost("%p", static_cast<void *>(&value));
}

TEST(Format, FloatingPoint) {
  ExpectSameAsHost("%f %f %f %f", 0.0, 1.5, -2.25, 123456.789);
  // Rounding works on the binary value: 2.5 is a true tie and goes to the even 2, while 1.005 is
  // stored slightly below itself and gives 1.00.
  ExpectSameAsHost("%.0f %.1f %.2f %.3f %.10f", 2.5, 0.05, 1.005, 3.14159265358979, 1.0 / 3);
  ExpectSameAsHost("%.0f %.0f %.0f", 0.4, 0.6, 1e15);
  ExpectSameAsHost("[%10.2f] [%-10.2f] [%010.2f] [%+.1f] [% .1f]", 3.14159, 3.14159, -3.14159, 2.0, 2.0);
  // A carry can run through the decimals into the integer part: 0.996 becomes 1.00.
  ExpectSameAsHost("%.3f %.2f %f", 0.0004, 0.996, 1e-7);
  // Here the carry reaches the exponent: -9.999e10 with two decimals is -1.00e+11.
  ExpectSameAsHost("%e %E %.2e %.0e", 12345.678, 0.000123, -9.999e10, 5e-300);
  // %g turns to exponent form below 1e-4 or from 10^precision upwards, so with the default of 6,
  // 100000 stays plain and 1000000 becomes 1e+06.
  ExpectSameAsHost("%g %g %g %g %g %g", 100000.0, 1000000.0, 0.0001, 0.00001, 1.5, 0.0);
  // The # flag keeps the trailing zeros that %g drops: 2.0 prints as 2.00000.
  ExpectSameAsHost("%.3g %.10g %#g %G", 1234.5678, 1.0 / 3, 2.0, 1e-10);
  ExpectSameAsHost("%f %F %e %g", HUGE_VAL, -HUGE_VAL, NAN, -HUGE_VAL);
  // 1e20 is larger than a 64-bit integer can hold, so the integer part cannot simply be converted
  // to one.
  ExpectSameAsHost("%.1f %.2f", 1e20, 123456789012345.0);
}

TEST(Format, TruncatesAndCountsWhatDidNotFit) {
  char small[6] = "xxxxx";
  // The full text, abcdef-12, has 9 characters; six bytes hold five of them and the terminator.
  EXPECT_EQ(Crt_snprintf(small, sizeof(small), "%s-%d", "abcdef", 12), 9);
  EXPECT_STREQ(small, "abcde");
  char untouched[2] = "y";
  // With size 0 not even a terminator may be written.
  EXPECT_EQ(Crt_snprintf(untouched, 0, "%d", 12345), 5);
  EXPECT_STREQ(untouched, "y");
  EXPECT_EQ(Crt_snprintf(nullptr, 0, "%s", "measure"), 7);
}

}  // namespace
