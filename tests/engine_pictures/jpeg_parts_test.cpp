// The shared pieces of the JPEG decoders against the JPEG standard: the
// canonical codes of its example luminance DC table, the coding of values
// by category, the inverse DCT's definition and the JFIF colour equations.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/pictures/jpeg_huffman.h"
#include "engine/core/pictures/jpeg_transform.h"

namespace {

// The example table for luminance DC differences (class 0, id 0): code
// counts for lengths 1-16, then the categories 0-11.
const std::vector<UINT8> kLuminanceDc = {0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0,  0, 0,
                                         0,    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

TEST(JpegHuffman, ExampleLuminanceDcTableGetsTheStandardsCodes) {
  // Category: code length, code.
  const JpegHuffmanCode expected[] = {{2, 0b00, 0},     {3, 0b010, 1},     {3, 0b011, 2},       {3, 0b100, 3},
                                      {3, 0b101, 4},    {3, 0b110, 5},     {4, 0b1110, 6},      {5, 0b11110, 7},
                                      {6, 0b111110, 8}, {7, 0b1111110, 9}, {8, 0b11111110, 10}, {9, 0b111111110, 11}};
  JpegHuffmanTable table;
  ASSERT_EQ(BuildJpegHuffmanCodes(table, kLuminanceDc), 12u * 3);
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.Codes[i].Length, expected[i].Length);
    EXPECT_EQ(table.Codes[i].Code, expected[i].Code);
    EXPECT_EQ(table.Codes[i].Value, expected[i].Value);
  }
  EXPECT_EQ(table.Codes[12].Length, kJpegHuffmanEndMark);
}

TEST(JpegHuffman, TablesNoDecoderCanUseAreRefused) {
  std::vector<UINT8> threeOneBitCodes(kJpegHuffmanHeaderSize + 3, 0);
  threeOneBitCodes[1] = 3;
  std::vector<UINT8> noCodes(kJpegHuffmanHeaderSize, 0);
  std::vector<UINT8> valuesCut(kLuminanceDc.begin(), kLuminanceDc.end() - 1);
  std::vector<UINT8> countsCut(kLuminanceDc.begin(), kLuminanceDc.begin() + 9);
  std::vector<UINT8> tooManyValues(kJpegHuffmanHeaderSize, 0);
  tooManyValues[16] = 255;
  tooManyValues[15] = 2;  // 257 values
  tooManyValues.resize(tooManyValues.size() + 257);
  for (const auto &table : {threeOneBitCodes, noCodes, valuesCut, countsCut, tooManyValues}) {
    JpegHuffmanTable codes;
    EXPECT_EQ(BuildJpegHuffmanCodes(codes, table), 0u);
  }
}

// Bits written most significant first into bytes, padded with 1 bits.
std::vector<UINT8> Pack(const char *bits) {
  std::vector<UINT8> bytes;
  int count = 0;
  UINT8 byte = 0;
  for (const char *bit = bits; *bit != '\0'; ++bit) {
    if (*bit == ' ') continue;
    byte = UINT8(byte << 1 | (*bit == '1'));
    if (++count == 8) {
      bytes.push_back(byte);
      count = 0;
      byte = 0;
    }
  }
  if (count != 0) bytes.push_back(UINT8(byte << (8 - count) | ((1 << (8 - count)) - 1)));
  return bytes;
}

TEST(JpegHuffman, ValuesAreCategoryCodesAndExtraBits) {
  JpegHuffmanTable table;
  ASSERT_NE(BuildJpegHuffmanCodes(table, kLuminanceDc), 0u);
  // 0 (category 0); -5 and 7 (category 3: 010, 111); -1 and 1 (category 1);
  // -2047 (category 11: 00000000000).
  const std::vector<UINT8> data = Pack("00 100 010 100 111 010 0 010 1 111111110 00000000000");
  JpegBitReader reader;
  reader.In = ByteReader(data);
  const std::pair<UINT8, INT16> expected[] = {{0, 0}, {3, -5}, {3, 7}, {1, -1}, {1, 1}, {11, -2047}};
  for (const auto &[category, value] : expected) {
    UINT8 symbol = 0xFF;
    INT16 decoded = 0x7FFF;
    ASSERT_TRUE(DecodeHuffmanValue(reader, table, &symbol, &decoded));
    EXPECT_EQ(symbol, category);
    EXPECT_EQ(decoded, value);
  }
  // The padding 1 bits are no code.
  UINT8 symbol = 0;
  INT16 decoded = 0;
  EXPECT_FALSE(DecodeHuffmanValue(reader, table, &symbol, &decoded));
}

TEST(JpegHuffman, StuffedByteIsDataAndAMarkerEndsTheBits) {
  const std::vector<UINT8> data = {0xFF, 0x00, 0x81, 0xFF, 0xD9};
  JpegBitReader reader;
  reader.In = ByteReader(data);
  std::vector<UINT32> bits;
  bits.reserve(16);
  for (int i = 0; i < 16; ++i) bits.push_back(ReadJpegBit(reader));
  EXPECT_EQ(bits, (std::vector<UINT32>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_FALSE(reader.Failed);
  EXPECT_EQ(ReadJpegBit(reader), 0u);
  EXPECT_TRUE(reader.Failed);
}

// The inverse DCT's definition: f(x) = 1/2 sum C(u) F(u) cos((2x+1)u pi/16),
// C(0) = 1/sqrt(2), else 1.
double ReferenceInverseDct(const INT16 *values, int x) {
  double sum = 0;
  for (int u = 0; u < 8; ++u) sum += (u == 0 ? M_SQRT1_2 : 1.0) / 2 * values[u] * std::cos((2 * x + 1) * u * M_PI / 16);
  return sum;
}

// Each fixed-point step rounds down, so the results may lie up to about two
// below the exact ones.
TEST(JpegTransform, InverseDctFollowsTheDefinitionWithinRounding) {
  const INT16 inputs[][8] = {
      {800, 0, 0, 0, 0, 0, 0, 0},
      {0, 400, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, -300},
      {120, -60, 30, 200, -90, 10, 5, -40},
      {-1024, 512, -256, 128, -64, 32, -16, 8},
      {0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto &input : inputs) {
    // Every second slot holds the values, so the stride is used.
    INT16 spread[16] = {};
    for (int i = 0; i < 8; ++i) spread[2 * i] = input[i];
    JpegInverseDct(spread, 2);
    for (int x = 0; x < 8; ++x) {
      EXPECT_NEAR(spread[2 * x], ReferenceInverseDct(input, x), 2.5) << "input " << input[0] << " x " << x;
      EXPECT_EQ(spread[2 * x + 1], 0);
    }
  }
}

// JFIF: R = Y + 1.402 Cr, G = Y - 0.344136 Cb - 0.714136 Cr, B = Y + 1.772 Cb.
TEST(JpegTransform, ColoursFollowTheJfifEquationsAndClamp) {
  struct Sample {
    INT32 Y, Cb, Cr;
  };
  const Sample samples[] = {{128, 0, 0},     {76, -43, 107}, {150, -85, -107}, {29, 107, -21}, {255, 127, 127},
                            {0, -128, -128}, {200, 40, -60}, {300, 0, 0},      {-20, 0, 0}};
  for (const Sample &s : samples) {
    const auto clamp = [](double v) { return std::lround(std::fmin(255.0, std::fmax(0.0, v))); };
    const UINT32 rgb = JpegYCbCrToRgb(s.Y, s.Cb, s.Cr);
    SCOPED_TRACE(testing::Message() << s.Y << " " << s.Cb << " " << s.Cr);
    EXPECT_NEAR(double(rgb >> 16 & 0xFF), clamp(s.Y + 1.402 * s.Cr), 4.0);
    EXPECT_NEAR(double(rgb >> 8 & 0xFF), clamp(s.Y - 0.344136 * s.Cb - 0.714136 * s.Cr), 2.0);
    EXPECT_NEAR(double(rgb & 0xFF), clamp(s.Y + 1.772 * s.Cb), 2.0);
    EXPECT_EQ(rgb >> 24, 0u);
  }
}

}  // namespace
