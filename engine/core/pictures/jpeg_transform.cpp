// Fixed-point inverse DCT and colour conversion. Every constant is a
// multiple of 1/16384 and every product is taken to 32 bits and shifted
// back by 14 bits, so the results are the same on every build.
#include "engine/core/pictures/jpeg_transform.h"

namespace {

constexpr INT32 kFractionBits = 14;
constexpr INT32 kHalfSqrt2 = 11585;  // cos(pi/4)
constexpr INT32 kEvenA = 8867;
constexpr INT32 kEvenB = 21407;
constexpr INT32 kOdd1 = 8352;
constexpr INT32 kOdd3 = 9852;
constexpr INT32 kOdd5 = 14745;
constexpr INT32 kOdd7 = 41990;

constexpr INT32 kCrToRed = 23400;
constexpr INT32 kCbToGreen = 5638;
constexpr INT32 kCrToGreen = 11700;
constexpr INT32 kCbToBlueLow = 5638;  // taken at 1/8 of its weight
constexpr INT32 kCbToBlueLowShift = 3;
constexpr INT32 kCbToBlue = 28190;
constexpr INT32 kChannelMax = 255;
constexpr INT32 kOutOfRangeBit = 0x8000;

// A product truncated to 32 bits, as the fixed-point arithmetic defines it,
// then scaled back. Going through 64 bits keeps wild coefficients of a
// damaged picture from being undefined behaviour.
INT32 Scale(INT32 value, INT32 constant) {
  const auto product = static_cast<INT32>(static_cast<UINT32>(static_cast<INT64>(value) * constant));
  return product >> kFractionBits;
}

INT16 Output(INT32 value) { return static_cast<INT16>(value >> 1); }

UINT32 Channel(INT32 value) {
  if (value < 0 || (value & kOutOfRangeBit) != 0) return 0;
  return value > kChannelMax ? kChannelMax : static_cast<UINT32>(value);
}

}  // namespace

void JpegInverseDct(INT16 *values, UINTN stride) {
  const INT32 x0 = values[0], x1 = values[stride], x2 = values[2 * stride], x3 = values[3 * stride];
  const INT32 x4 = values[4 * stride], x5 = values[5 * stride], x6 = values[6 * stride], x7 = values[7 * stride];

  const INT32 a0 = Scale(x0, kHalfSqrt2);
  const INT32 a4 = Scale(x4, kHalfSqrt2);
  const INT32 l = a0 + a4;
  const INT32 h = a0 - a4;

  const INT32 m = Scale(x2 + x6, kHalfSqrt2);
  const INT32 o = Scale(x2 + m, kEvenA);
  const INT32 b = Scale(x2 - m, kEvenB);

  const INT32 g = Scale(x3 + x5, kHalfSqrt2);
  const INT32 e = Scale(x1 + x3 + x5 + x7, kHalfSqrt2);
  const INT32 f = Scale(x1 + x3 + e, kEvenA);
  const INT32 e2 = Scale(x1 + x3 - e, kEvenB);

  const INT32 r = Scale(x1 + g + f, kOdd1);
  const INT32 t = Scale(x1 - g + e2, kOdd3);
  const INT32 e3 = Scale(x1 - g - e2, kOdd5);
  const INT32 d = Scale(x1 + g - f, kOdd7);

  values[0] = Output(l + o + r);
  values[7 * stride] = Output(l + o - r);
  values[stride] = Output(h + b + t);
  values[6 * stride] = Output(h + b - t);
  values[2 * stride] = Output(h - b + e3);
  values[5 * stride] = Output(h - b - e3);
  values[3 * stride] = Output(l - o + d);
  values[4 * stride] = Output(l - o - d);
}

UINT32 JpegYCbCrToRgb(INT32 y, INT32 cb, INT32 cr) {
  const INT32 luma = y << kFractionBits;
  const INT32 red = (luma + cr * kCrToRed) >> kFractionBits;
  const INT32 green = (luma - cb * kCbToGreen - cr * kCrToGreen) >> kFractionBits;
  const INT32 blue = (luma + ((cb * kCbToBlueLow) >> kCbToBlueLowShift) + cb * kCbToBlue) >> kFractionBits;
  return Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}
