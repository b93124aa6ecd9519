// The maths functions against the host's libm.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/crt/crt_under_test.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Within `relative` of the expected value, or of 1 for results near zero
// (the x87 unit's sine is exact to about 1e-20 near multiples of pi).
void ExpectClose(double actual, double expected, const char *what, double input, double relative = 1e-15) {
  // NaN equals nothing, itself included, so it needs a test of its own.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << "(" << input << ") = " << actual;
    return;
  }
  // The difference of two equal infinities is NaN, which would fail the tolerance check below.
  if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected) << what << "(" << input << ")";
    return;
  }
  // The tolerance grows with results above 1 and stays fixed below: at 1e-15, an expected 1000
  // allows 1e-12, and an expected 1e-20 still allows 1e-15.
  EXPECT_NEAR(actual, expected, std::fmax(std::fabs(expected), 1.0) * relative) << what << "(" << input << ")";
}

TEST(Maths, ExactFunctions) {
  // 4503599627370497 is 2^52 + 1, where a double has no fraction bits left, so rounding must
  // return it unchanged. Narrowed to float below, 1e300 becomes infinity and -1e-300 becomes
  // negative zero.
  const double inputs[] = {0.0, -0.0, 0.5, -0.5, 1.0, -1.5, 2.5, 1e300, -1e-300, 4503599627370497.0, kInf, -kInf};
  for (double x : inputs) {
    // 0.0 and -0.0 compare equal, so the sign is checked separately; the ceiling of -0.5, for
    // example, is -0.0.
    EXPECT_EQ(std::signbit(Crt_floor(x)), std::signbit(std::floor(x))) << x;
    EXPECT_EQ(Crt_floor(x), std::floor(x)) << x;
    EXPECT_EQ(Crt_ceil(x), std::ceil(x)) << x;
    EXPECT_EQ(std::signbit(Crt_ceil(x)), std::signbit(std::ceil(x))) << x;
    EXPECT_EQ(Crt_trunc(x), std::trunc(x)) << x;
    EXPECT_EQ(Crt_fabs(x), std::fabs(x)) << x;
    EXPECT_EQ(Crt_copysign(3.0, x), std::copysign(3.0, x)) << x;
    EXPECT_EQ(Crt_floorf(static_cast<float>(x)), std::floor(static_cast<float>(x))) << x;
    EXPECT_EQ(Crt_ceilf(static_cast<float>(x)), std::ceil(static_cast<float>(x))) << x;
    EXPECT_EQ(Crt_truncf(static_cast<float>(x)), std::trunc(static_cast<float>(x))) << x;
    // -0.0 passes this condition too, as it is not less than zero; a negative operand is covered
    // after the loop.
    if (x >= 0) EXPECT_EQ(Crt_sqrt(x), std::sqrt(x)) << x;
  }
  EXPECT_TRUE(std::isnan(Crt_sqrt(-1.0)));
  EXPECT_EQ(Crt_sqrtf(2.0f), std::sqrt(2.0f));

  const double dividends[] = {7.5, -7.5, 1e300, 0.1, -0.0};
  // The remainder takes the dividend's sign, so -7.5 by 2 gives -1.5, and an infinite divisor
  // returns the dividend. 1e300 by 1e-5 has a quotient far beyond any integer type. A remainder is
  // exactly representable, hence the comparison without tolerance.
  const double divisors[] = {2.0, -2.0, 0.3, 1e-5, kInf};
  for (double x : dividends)
    for (double y : divisors) EXPECT_EQ(Crt_fmod(x, y), std::fmod(x, y)) << x << " % " << y;
  EXPECT_TRUE(std::isnan(Crt_fmod(1.0, 0.0)));
  EXPECT_TRUE(std::isnan(Crt_fmod(kInf, 1.0)));

  // Pairs of start and target. From 0 the next value is the smallest subnormal, with the target's
  // sign; below 1 the spacing is half of that above; equal arguments return the value itself.
  const float steps[][2] = {{1.0f, 2.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, -2.0f}, {3.0f, 3.0f}};
  for (const auto &step : steps) EXPECT_EQ(Crt_nextafterf(step[0], step[1]), std::nextafter(step[0], step[1]));
}

TEST(Maths, Transcendentals) {
  // 1.5707963267948966 is the double nearest to pi/2: its cosine is about 6e-17 rather than 0, so
  // the tolerance's fixed floor matters. 1000 is some 159 full turns and needs range reduction.
  const double angles[] = {0.0, 0.1, -0.7, 1.5707963267948966, 3.0, -10.0, 1000.0};
  for (double x : angles) {
    ExpectClose(Crt_sin(x), std::sin(x), "sin", x);
    ExpectClose(Crt_cos(x), std::cos(x), "cos", x);
  }
  for (double x : {0.0, 0.1, -0.7, 1.5, 3.0}) ExpectClose(Crt_tan(x), std::tan(x), "tan", x);
  EXPECT_TRUE(std::isnan(Crt_sin(kInf)));
  // 1.5 lies outside the domain and must give NaN.
  const double ratios[] = {-1.0, -0.5, 0.0, 0.3, 0.999, 1.0, 1.5};
  for (double x : ratios) {
    ExpectClose(Crt_acos(x), std::acos(x), "acos", x);
    ExpectClose(Crt_asin(x), std::asin(x), "asin", x);
  }
  // Pairs are y, then x, one for each quadrant and then the axes. The sign of a zero y counts: {0,
  // -1} gives pi and {-0.0, -1} gives -pi.
  const double points[][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {-0.0, -1}, {3, 0}};
  for (const auto &p : points) ExpectClose(Crt_atan2(p[0], p[1]), std::atan2(p[0], p[1]), "atan2", p[0]);
  // The last four leave the normal range: 0 gives negative infinity, infinity stays, and -1 and
  // NaN give NaN.
  const double positives[] = {1e-300, 0.001, 0.5, 1.0, 2.0, 10.0, 12345.678, 1e300, 0.0, kInf, -1.0, kNan};
  for (double x : positives) {
    ExpectClose(Crt_log2(x), std::log2(x), "log2", x);
    ExpectClose(Crt_log(x), std::log(x), "log", x);
  }
  // 800 overflows to infinity and -800 underflows to 0. The tolerance is wider because a rounding
  // error in a large exponent is magnified in the result.
  const double exponents[] = {-700.0, -1.0, 0.0, 0.5, 1.0, 10.0, 700.0, 800.0, -800.0};
  for (double x : exponents) ExpectClose(Crt_exp(x), std::exp(x), "exp", x, 1e-14);
}

TEST(Maths, PowerAndItsSpecialCases) {
  // The exceptional pairs include 1^NaN and NaN^0, which are both 1, (-2)^0.5, which is NaN, and
  // (-0.0)^-3, which is negative infinity. 1.0001^1e6 is about e^100, where a small error in the
  // logarithm is multiplied a million times.
  const double cases[][2] = {{2, 10},     {2, 0.5},   {10, -3},   {-2, 3},    {-2, 2},    {-2, 0.5},     {0, -1},
                             {-0.0, -3},  {0, 2},     {0, 0},     {1, kNan},  {kNan, 0},  {kNan, 1},     {-1, kInf},
                             {0.5, kInf}, {2, -kInf}, {kInf, -2}, {-kInf, 3}, {-kInf, 2}, {1.0001, 1e6}, {10, 400}};
  for (const auto &c : cases) {
    const double expected = std::pow(c[0], c[1]);
    const double actual = Crt_pow(c[0], c[1]);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(actual)) << c[0] << "^" << c[1];
    } else if (std::isinf(expected) || expected == 0) {
      EXPECT_EQ(actual, expected) << c[0] << "^" << c[1];
      EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << c[0] << "^" << c[1];
    } else {
      // Purely relative, without a floor at 1: 10^-3 may be off by 1e-17 at most.
      EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-14) << c[0] << "^" << c[1];
    }
  }
  // EXPECT_FLOAT_EQ accepts a distance of up to four representable floats.
  EXPECT_FLOAT_EQ(Crt_powf(2.2f, 1.0f / 2.2f), std::pow(2.2f, 1.0f / 2.2f));
}

}  // namespace
