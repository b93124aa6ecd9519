// Bilinear scaling in 8.8 fixed point. The expected pictures were worked
// out by hand: a 2 x 2 picture scaled to 4 x 4 steps half a source pixel
// at a time, and the right column and bottom row reuse the edge pixel.
#include "engine/forms/image_scale.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr UINT8 kUntouched = 0x5A;

EFI_GRAPHICS_OUTPUT_BLT_PIXEL Pixel(UINT8 blue, UINT8 green, UINT8 red) { return {blue, green, red, 0xFF}; }

TEST(ImageScale, TwoByTwoToFourByFour) {
  // Blue: 0 100 / 200 51; green: 255 255 / 0 0; red: 255 everywhere.
  const std::array<EFI_GRAPHICS_OUTPUT_BLT_PIXEL, 4> source = {Pixel(0, 255, 255), Pixel(100, 255, 255),
                                                               Pixel(200, 0, 255), Pixel(51, 0, 255)};
  std::array<EFI_GRAPHICS_OUTPUT_BLT_PIXEL, 16> target;
  target.fill({1, 2, 3, kUntouched});
  ScaleImageBilinear(source.data(), 2, 2, target.data(), 4, 4);

  // Half steps: (a + b) / 2 rounded down; between four pixels,
  // ((a + b) / 2 + (c + d) / 2) / 2 with the fractions kept to the end.
  const UINT8 blue[4][4] = {{0, 50, 100, 100}, {100, 87, 75, 75}, {200, 125, 51, 51}, {200, 125, 51, 51}};
  const UINT8 green[4] = {255, 127, 0, 0};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &p = target[y * 4 + x];
      EXPECT_EQ(p.Blue, blue[y][x]) << "x " << x << " y " << y;
      EXPECT_EQ(p.Green, green[y]) << "x " << x << " y " << y;
      EXPECT_EQ(p.Red, 255) << "x " << x << " y " << y;
      EXPECT_EQ(p.Reserved, kUntouched) << "x " << x << " y " << y;
    }
}

TEST(ImageScale, EmptyTargetIsLeftAlone) {
  const std::array<EFI_GRAPHICS_OUTPUT_BLT_PIXEL, 4> source = {Pixel(9, 9, 9), Pixel(9, 9, 9), Pixel(9, 9, 9),
                                                               Pixel(9, 9, 9)};
  for (auto [width, height] : {std::pair<UINTN, UINTN>{0, 4}, {4, 0}}) {
    std::array<EFI_GRAPHICS_OUTPUT_BLT_PIXEL, 16> target;
    target.fill({1, 2, 3, kUntouched});
    ScaleImageBilinear(source.data(), 2, 2, target.data(), width, height);
    for (const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &p : target) {
      EXPECT_EQ(p.Blue, 1);
      EXPECT_EQ(p.Green, 2);
      EXPECT_EQ(p.Red, 3);
    }
  }
}

}  // namespace
