// The few maths functions the libraries call. The transcendental ones use
// the x87 unit's own instructions (sine, cosine, arctangent, logarithm,
// power of two), which UEFI leaves initialised at full precision.
#include <stdint.h>

namespace {

uint64_t BitsOf(double value) { return __builtin_bit_cast(uint64_t, value); }
double DoubleFrom(uint64_t bits) { return __builtin_bit_cast(double, bits); }
uint32_t BitsOf(float value) { return __builtin_bit_cast(uint32_t, value); }
float FloatFrom(uint32_t bits) { return __builtin_bit_cast(float, bits); }

constexpr double kTwo52 = 4503599627370496.0;

long double X87Sine(long double x) {
  __asm__("fsin" : "+t"(x));
  return x;
}

long double X87Cosine(long double x) {
  __asm__("fcos" : "+t"(x));
  return x;
}

// atan(y / x) in the quadrant of (x, y).
long double X87Atan2(long double y, long double x) {
  long double result;
  __asm__("fpatan" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

long double X87Log2(long double x) {
  long double result;
  __asm__("fyl2x" : "=t"(result) : "0"(x), "u"(1.0L) : "st(1)");
  return result;
}

// 2^x for any finite x: 2^fraction by f2xm1, times 2^integer by fscale.
long double X87Exp2(long double x) {
  long double integer;
  __asm__("frndint" : "=t"(integer) : "0"(x));
  long double fraction = x - integer;
  __asm__("f2xm1" : "+t"(fraction));
  long double result;
  __asm__("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(integer));
  return result;
}

// Remainder of x / y with the sign of x, exactly.
long double X87Remainder(long double x, long double y) {
  uint16_t status;
  // The instruction writes status, which clang-tidy cannot see.
  do {  // NOLINT(bugprone-infinite-loop)
    __asm__("fprem; fnstsw %1" : "+t"(x), "=a"(status) : "u"(y));
  } while ((status & 0x0400) != 0);  // C2: the reduction is incomplete
  return x;
}

// fsin and fcos take |x| < 2^63; fold larger arguments first.
long double Reduced(long double x) {
  constexpr long double kTwoPi = 6.28318530717958647692528676655900577L;
  return (x > 9.2e18L || x < -9.2e18L) ? X87Remainder(x, kTwoPi) : x;
}

bool IsInteger(double value) {
  const double magnitude = value < 0 ? -value : value;
  if (magnitude >= kTwo52) return true;
  return static_cast<double>(static_cast<int64_t>(value)) == value;
}

bool IsOddInteger(double value) {
  const double magnitude = value < 0 ? -value : value;
  if (magnitude >= 2 * kTwo52 || !IsInteger(value)) return false;
  return (static_cast<int64_t>(value) & 1) != 0;
}

double Power(double x, double y) {
  if (y == 0 || x == 1) return 1;
  if (__builtin_isnan(x) || __builtin_isnan(y)) return x + y;
  if (x == 0) {
    if (y < 0) return IsOddInteger(y) ? 1 / x : __builtin_inf();
    return IsOddInteger(y) ? x : 0;
  }
  if (__builtin_isinf(y)) {
    const double magnitude = x < 0 ? -x : x;
    if (magnitude == 1) return 1;
    return (magnitude > 1) == (y > 0) ? __builtin_inf() : 0;
  }
  bool negate = false;
  if (x < 0) {
    if (!IsInteger(y)) return __builtin_nan("");
    negate = IsOddInteger(y);
    x = -x;
  }
  if (__builtin_isinf(x)) return negate ? (y > 0 ? -x : -0.0) : (y > 0 ? x : 0);
  const long double exponent = static_cast<long double>(y) * X87Log2(x);
  double result;
  if (exponent > 16400)
    result = __builtin_inf();
  else if (exponent < -16400)
    result = 0;
  else
    result = static_cast<double>(X87Exp2(exponent));
  return negate ? -result : result;
}

double Floor(double x) {
  if (!(x > -kTwo52 && x < kTwo52)) return x;  // large, infinite or NaN
  double truncated = static_cast<double>(static_cast<int64_t>(x));
  if (truncated > x) truncated -= 1;
  return truncated == 0 ? DoubleFrom(BitsOf(x) & 0x8000000000000000ull) : truncated;
}

double Truncate(double x) {
  if (!(x > -kTwo52 && x < kTwo52)) return x;
  const double truncated = static_cast<double>(static_cast<int64_t>(x));
  return truncated == 0 ? DoubleFrom(BitsOf(x) & 0x8000000000000000ull) : truncated;
}

double Ceiling(double x) {
  if (!(x > -kTwo52 && x < kTwo52)) return x;
  double truncated = static_cast<double>(static_cast<int64_t>(x));
  if (truncated < x) truncated += 1;
  return truncated == 0 ? DoubleFrom(BitsOf(x) & 0x8000000000000000ull) : truncated;
}

double SquareRoot(double x) {
  __asm__("sqrtsd %1, %0" : "=x"(x) : "x"(x));
  return x;
}

float SquareRoot(float x) {
  __asm__("sqrtss %1, %0" : "=x"(x) : "x"(x));
  return x;
}

}  // namespace

extern "C" {

double fabs(double x) { return DoubleFrom(BitsOf(x) & ~0x8000000000000000ull); }
float fabsf(float x) { return FloatFrom(BitsOf(x) & ~0x80000000u); }
float copysignf(float x, float y) { return FloatFrom((BitsOf(x) & ~0x80000000u) | (BitsOf(y) & 0x80000000u)); }
double copysign(double x, double y) {
  return DoubleFrom((BitsOf(x) & ~0x8000000000000000ull) | (BitsOf(y) & 0x8000000000000000ull));
}

double sqrt(double x) { return SquareRoot(x); }
float sqrtf(float x) { return SquareRoot(x); }

double floor(double x) { return Floor(x); }
float floorf(float x) { return static_cast<float>(Floor(x)); }
double ceil(double x) { return Ceiling(x); }
float ceilf(float x) { return static_cast<float>(Ceiling(x)); }
double trunc(double x) { return Truncate(x); }
float truncf(float x) { return static_cast<float>(Truncate(x)); }

double fmod(double x, double y) {
  if (__builtin_isnan(x) || __builtin_isnan(y) || __builtin_isinf(x) || y == 0) return __builtin_nan("");
  if (__builtin_isinf(y)) return x;
  return static_cast<double>(X87Remainder(x, y));
}
float fmodf(float x, float y) { return static_cast<float>(fmod(x, y)); }

double sin(double x) {
  if (__builtin_isinf(x)) return __builtin_nan("");
  return static_cast<double>(X87Sine(Reduced(x)));
}
float sinf(float x) { return static_cast<float>(sin(x)); }
double cos(double x) {
  if (__builtin_isinf(x)) return __builtin_nan("");
  return static_cast<double>(X87Cosine(Reduced(x)));
}
float cosf(float x) { return static_cast<float>(cos(x)); }
double tan(double x) {
  if (__builtin_isinf(x)) return __builtin_nan("");
  const long double reduced = Reduced(x);
  return static_cast<double>(X87Sine(reduced) / X87Cosine(reduced));
}
float tanf(float x) { return static_cast<float>(tan(x)); }

double atan2(double y, double x) {
  if (__builtin_isnan(x) || __builtin_isnan(y)) return x + y;
  return static_cast<double>(X87Atan2(y, x));
}
float atan2f(float y, float x) { return static_cast<float>(atan2(y, x)); }
double atan(double x) { return atan2(x, 1.0); }
float atanf(float x) { return static_cast<float>(atan2(x, 1.0)); }

double acos(double x) {
  if (!(x >= -1 && x <= 1)) return __builtin_nan("");
  const long double wide = x;
  return static_cast<double>(X87Atan2(__builtin_sqrtl((1 - wide) * (1 + wide)), wide));
}
float acosf(float x) { return static_cast<float>(acos(x)); }
double asin(double x) {
  if (!(x >= -1 && x <= 1)) return __builtin_nan("");
  const long double wide = x;
  return static_cast<double>(X87Atan2(wide, __builtin_sqrtl((1 - wide) * (1 + wide))));
}
float asinf(float x) { return static_cast<float>(asin(x)); }

double log2(double x) {
  if (__builtin_isnan(x) || x < 0) return __builtin_nan("");
  if (x == 0) return -__builtin_inf();
  if (__builtin_isinf(x)) return x;
  return static_cast<double>(X87Log2(x));
}
float log2f(float x) { return static_cast<float>(log2(x)); }
double log(double x) {
  constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
  const double bits = log2(x);
  return __builtin_isfinite(bits) ? static_cast<double>(bits * kLn2) : bits;
}
float logf(float x) { return static_cast<float>(log(x)); }

double exp(double x) {
  constexpr long double kLog2E = 1.44269504088896340735992468100189214L;
  if (__builtin_isnan(x)) return x;
  const long double exponent = x * kLog2E;
  if (exponent > 16400) return __builtin_inf();
  if (exponent < -16400) return 0;
  return static_cast<double>(X87Exp2(exponent));
}
float expf(float x) { return static_cast<float>(exp(x)); }
double pow(double x, double y) { return Power(x, y); }
float powf(float x, float y) { return static_cast<float>(Power(x, y)); }

float nextafterf(float from, float to) {
  if (__builtin_isnan(from) || __builtin_isnan(to)) return from + to;
  if (from == to) return to;
  if (from == 0) return to > 0 ? FloatFrom(uint32_t{1}) : FloatFrom(0x80000001u);
  const uint32_t bits = BitsOf(from);
  const bool away = (from < to) == (from > 0);
  return FloatFrom(away ? bits + 1 : bits - 1);
}

}  // extern "C"
