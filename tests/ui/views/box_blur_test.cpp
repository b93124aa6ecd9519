// The frosted-background blur: a 21-pixel box in each direction, with
// integer division at each pass.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/box_blur.h"

namespace {

constexpr int kSide = 41;

std::vector<UINT32> Picture(UINT32 fill) { return std::vector<UINT32>(kSide * kSide, fill); }
UINT32 &At(std::vector<UINT32> &p, int x, int y) { return p[y * kSide + x]; }

TEST(BoxBlur, OneColourStaysAndBecomesOpaque) {
  MallocBootServices pool;
  auto picture = Picture(0x00336699);
  BoxBlurSurface(picture.data(), kSide, kSide);
  for (UINT32 p : picture) ASSERT_EQ(p, 0xFF336699u);
}

TEST(BoxBlur, ASingleWhitePixelOnBlackVanishes) {
  MallocBootServices pool;
  auto picture = Picture(0xFF000000);
  At(picture, 20, 20) = 0xFFFFFFFF;
  BoxBlurSurface(picture.data(), kSide, kSide);
  // 255 / 21 = 12 across the row, then 12 / 21 = 0 down the column.
  for (UINT32 p : picture) ASSERT_EQ(p, 0xFF000000u);
}

TEST(BoxBlur, AWhiteColumnSpreadsOverTwentyOneColumns) {
  MallocBootServices pool;
  auto picture = Picture(0xFF000000);
  for (int y = 0; y < kSide; ++y) At(picture, 20, y) = 0xFFFFFFFF;
  BoxBlurSurface(picture.data(), kSide, kSide);
  for (int x = 0; x < kSide; ++x) {
    const UINT32 level = (x >= 10 && x <= 30) ? 12 : 0;
    EXPECT_EQ(At(picture, x, 5), 0xFF000000u | level << 16 | level << 8 | level) << "column " << x;
  }
}

TEST(BoxBlur, EdgesRepeatTheBorderPixel) {
  MallocBootServices pool;
  // A white first column: the clamped window at column 0 counts it 11 times.
  auto picture = Picture(0xFF000000);
  for (int y = 0; y < kSide; ++y) At(picture, 0, y) = 0xFFFFFFFF;
  BoxBlurSurface(picture.data(), kSide, kSide);
  EXPECT_EQ(At(picture, 0, 7) & 0xFF, 11u * 255 / 21);
}

TEST(BoxBlur, NoPixelsOrNoSizeLeavesEverythingAlone) {
  MallocBootServices pool;
  auto picture = Picture(0x11223344);
  BoxBlurSurface(picture.data(), -5, kSide);
  BoxBlurSurface(picture.data(), kSide, 0);
  BoxBlurSurface(nullptr, kSide, kSide);
  for (UINT32 p : picture) ASSERT_EQ(p, 0x11223344u);
}

}  // namespace
