// Dividers drawn into a surface: where the line lies for each style and
// orientation, and which way the fading bars fade.
#include <gtest/gtest.h>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/drag/divider_controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kForeground = 0xFF3DD6B5;

UINT32 Alpha(UINT32 pixel) { return pixel >> 24; }

class DividerTest : public ::testing::Test {
 protected:
  // Draws a divider of the given size and returns the alpha of each pixel,
  // rows top to bottom.
  std::vector<UINT32> Draw(DividerStyle style, DividerOrientation orientation, INT32 width, INT32 height) {
    auto *divider = new CDividerController(&root, style, orientation);
    CView *view = divider->GetView();
    divider->Release();
    view->SetForegroundColor(kForeground);
    view->SetWidth(width);
    view->SetHeight(height);
    CSurface surface(width, height);
    surface.Erase(0);
    divider->Draw(&surface);
    std::vector<UINT32> alpha;
    alpha.reserve(width * height);
    for (INT32 i = 0; i < width * height; i++) alpha.push_back(Alpha(surface.Pixels()[i]));
    pixels.assign(surface.Pixels(), surface.Pixels() + width * height);
    return alpha;
  }

  MallocBootServices pool;
  CView root{nullptr};
  std::vector<UINT32> pixels;
};

TEST_F(DividerTest, AHairlineLiesAlongTheFarEdge) {
  const std::vector<UINT32> horizontal = Draw(DividerStyle::Hairline, DividerOrientation::Horizontal, 10, 4);
  for (INT32 y = 0; y < 4; y++)
    for (INT32 x = 1; x < 9; x++) EXPECT_EQ(horizontal[y * 10 + x] != 0, y == 3) << x << "," << y;

  const std::vector<UINT32> vertical = Draw(DividerStyle::Hairline, DividerOrientation::Vertical, 4, 10);
  for (INT32 y = 1; y < 9; y++)
    for (INT32 x = 0; x < 4; x++) EXPECT_EQ(vertical[y * 4 + x] != 0, x == 3) << x << "," << y;
}

TEST_F(DividerTest, ABarFillsTheViewInTheForegroundColour) {
  for (DividerOrientation orientation : {DividerOrientation::Horizontal, DividerOrientation::Vertical}) {
    const std::vector<UINT32> alpha = Draw(DividerStyle::Bar, orientation, 12, 6);
    for (UINT32 a : alpha) EXPECT_EQ(a, 0xFFu);
    for (UINT32 p : pixels) EXPECT_EQ(p, pixels.front());
  }
}

TEST_F(DividerTest, FadingBarsAreBrightestAtTheirCentreOfFade) {
  constexpr INT32 kWidth = 40;
  constexpr INT32 kHeight = 2;
  auto row = [&](DividerStyle style) {
    const std::vector<UINT32> alpha = Draw(style, DividerOrientation::Horizontal, kWidth, kHeight);
    return std::vector<UINT32>(alpha.begin() + kWidth, alpha.begin() + 2 * kWidth);  // the middle row
  };
  const std::vector<UINT32> fromRight = row(DividerStyle::FadeFromRight);
  EXPECT_GT(fromRight[kWidth - 1], 200u);
  EXPECT_LT(fromRight[1], 30u);
  EXPECT_GT(fromRight[30], fromRight[10]);

  const std::vector<UINT32> fromLeft = row(DividerStyle::FadeFromLeft);
  EXPECT_GT(fromLeft[0], 200u);
  EXPECT_LT(fromLeft[kWidth - 2], 30u);
  EXPECT_GT(fromLeft[10], fromLeft[30]);

  const std::vector<UINT32> fromCentre = row(DividerStyle::FadeFromCentre);
  EXPECT_GT(fromCentre[kWidth / 2], 200u);
  EXPECT_LT(fromCentre[0], 30u);
  EXPECT_LT(fromCentre[kWidth - 1], 30u);
}

TEST_F(DividerTest, AFadeToTheTransparentColourKeepsItsHueWhereOthersDarken) {
  // Half-way through the fade, a fade to the colour made transparent is
  // that colour at half strength; a fade to transparent black is darker in
  // hue too. Compare unpremultiplied green over red, which differ for the two.
  auto hueAt = [&](DividerStyle style, INT32 x) {
    Draw(style, DividerOrientation::Horizontal, 40, 2);
    const UINT32 p = pixels[40 + x];
    return std::pair<UINT32, UINT32>{Alpha(p), p};
  };
  const auto [leftAlpha, leftPixel] = hueAt(DividerStyle::FadeFromLeft, 20);
  const auto [rightAlpha, rightPixel] = hueAt(DividerStyle::FadeFromRight, 20);
  ASSERT_GT(leftAlpha, 60u);
  ASSERT_GT(rightAlpha, 60u);
  // Premultiplied channels divided by alpha give back the colour itself.
  auto channel = [](UINT32 pixel, int shift) { return (pixel >> shift) & 0xFF; };
  const double leftGreen = channel(leftPixel, 8) * 255.0 / leftAlpha;
  const double rightGreen = channel(rightPixel, 8) * 255.0 / rightAlpha;
  EXPECT_NEAR(leftGreen, 0xD6, 12);
  EXPECT_LT(rightGreen, 0xD6 - 30);
}

TEST_F(DividerTest, OtherStylesDrawNothing) {
  for (INT32 style : {2, 3, 7, -1}) {
    const std::vector<UINT32> alpha = Draw(static_cast<DividerStyle>(style), DividerOrientation::Horizontal, 8, 8);
    for (UINT32 a : alpha) EXPECT_EQ(a, 0u) << style;
  }
}

}  // namespace
