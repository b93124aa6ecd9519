// Surfaces own their pixels and count them; one that cannot have pixels
// still has a canvas, which draws nothing.
#include <gtest/gtest.h>

#include <optional>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/surface.h"

namespace {

TEST(Surface, StartsTransparentAndCountsItsBytesWhileAlive) {
  MallocBootServices pool;
  const UINT64 before = gPixelMemoryInUse;
  {
    CSurface surface(30, 20);
    ASSERT_TRUE(surface.HasPixels());
    EXPECT_EQ(gPixelMemoryInUse - before, 30u * 20 * 4);
    for (int i = 0; i < 30 * 20; ++i) ASSERT_EQ(surface.Pixels()[i], 0u);
    SkPaint paint;
    paint.setColor(0xFF00FF00);
    surface.Canvas()->drawRect(SkRect::MakeXYWH(0, 0, 1, 1), paint);
    EXPECT_EQ(surface.Pixels()[0], 0xFF00FF00u);
  }
  EXPECT_EQ(gPixelMemoryInUse, before);
}

TEST(Surface, ImpossibleSizesGiveASurfaceThatDrawsNothing) {
  const struct {
    INT32 width, height;
    bool poolWorks = true;
  } cases[] = {{-1, 10}, {10, -1}, {0, 10}, {INT32_MAX, INT32_MAX}, {10, 10, false}};
  for (const auto &c : cases) {
    std::optional<MallocBootServices> pool;
    if (c.poolWorks) pool.emplace();
    const UINT64 before = gPixelMemoryInUse;
    CSurface surface(c.width, c.height);
    EXPECT_FALSE(surface.HasPixels());
    EXPECT_EQ(surface.Pixels(), nullptr);
    EXPECT_EQ(gPixelMemoryInUse, before);
    SkPaint paint;
    surface.Canvas()->drawPaint(paint);
    surface.Erase(0xFFFFFFFF);
  }
}

}  // namespace
