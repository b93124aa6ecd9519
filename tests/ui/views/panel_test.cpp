// What a panel paints into its view's surface: shadow, border stroke and
// fill of its inset shape, each only when the view's flag asks for it.
#include <gtest/gtest.h>

#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/panel.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kGreen = 0xFF00FF00;
constexpr UINT32 kRed = 0xFFFF0000;
constexpr INT32 kWidth = 60;
constexpr INT32 kHeight = 40;
constexpr INT32 kInset = 10;  // the shape is {10, 10, 50, 30}

UINT32 Alpha(UINT32 pixel) { return pixel >> 24; }

class PanelDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_ = new CPanel(&root_);
    panel_->Release();
    CView *view = panel_->GetView();
    view->SetWidth(kWidth);
    view->SetHeight(kHeight);
    panel_->SetShadowInset(kInset);
    panel_->SetCornerRadius(0);
    panel_->SetFillColor(kGreen);
    panel_->SetBorderColor(kRed);
  }
  // Paints the panel into a fresh surface and returns the pixel at (x, y).
  struct Picture {
    UINT32 Outside, Edge, InnerEdge, Middle, Corner;
  };
  Picture Paint() {
    CSurface surface(kWidth, kHeight);
    panel_->Draw(&surface);
    auto at = [&](int x, int y) { return surface.Pixels()[y * kWidth + x]; };
    return {at(5, 20), at(9, 20), at(10, 20), at(30, 20), at(10, 10)};
  }

  MallocBootServices pool_;
  CView root_{nullptr};
  CPanel *panel_ = nullptr;
};

TEST_F(PanelDrawing, ShadowBorderAndFillFollowTheViewsFlags) {
  // The stroke of width 1 lies half outside the shape (pixel 9) and half
  // inside (pixel 10), where an opaque fill drawn after it covers it.
  const struct {
    bool Shadow, Border, Fill;
    bool ShadowOutside;  // something drawn left of the shape
    UINT32 EdgeAlpha;
    UINT32 InnerEdge;
    UINT32 Middle;
  } cases[] = {
      {false, true, true, false, 0x80, kGreen, kGreen}, {false, true, false, false, 0x80, 0x80FF0000, 0},
      {false, false, true, false, 0, kGreen, kGreen},   {false, false, false, false, 0, 0, 0},
      {true, false, true, true, 0, kGreen, kGreen},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "shadow " << c.Shadow << " border " << c.Border << " fill " << c.Fill);
    CView *view = panel_->GetView();
    view->SetShadow(c.Shadow);
    view->SetBorder(c.Border);
    view->SetFill(c.Fill);
    const Picture p = Paint();
    EXPECT_EQ(Alpha(p.Outside) != 0, c.ShadowOutside);
    if (c.ShadowOutside) {
      EXPECT_EQ(p.Outside & 0xFFFFFF, 0u) << "the shadow is black";
      EXPECT_GT(Alpha(p.Edge), Alpha(p.Outside)) << "and darkest next to the shape";
      EXPECT_EQ(p.Edge & 0xFFFFFF, 0u);
    } else {
      EXPECT_NEAR(static_cast<double>(Alpha(p.Edge)), c.EdgeAlpha, 2.0);
    }
    if (c.EdgeAlpha != 0) {
      EXPECT_EQ(p.Edge & 0xFFFF, 0u) << "only red on the stroke";
    }
    EXPECT_NEAR(static_cast<double>(Alpha(p.InnerEdge)), Alpha(c.InnerEdge), 2.0);
    EXPECT_NEAR(static_cast<double>(p.InnerEdge >> 8 & 0xFF), c.InnerEdge >> 8 & 0xFF, 2.0);
    EXPECT_EQ(p.Middle, c.Middle);
  }
}

TEST_F(PanelDrawing, ARoundedShapeLeavesItsCornersAndAShortInsetCastsNoShadow) {
  CView *view = panel_->GetView();
  view->SetBorder(false);
  EXPECT_EQ(Paint().Corner, kGreen);
  panel_->SetCornerRadius(5);
  const Picture rounded = Paint();
  EXPECT_LT(Alpha(rounded.Corner), 0x40u);
  EXPECT_EQ(rounded.Middle, kGreen);
  // The blur radius is the inset less 2: an inset of 2 has none to draw.
  view->SetShadow(true);
  panel_->SetShadowInset(2);
  panel_->SetCornerRadius(0);
  CSurface surface(kWidth, kHeight);
  panel_->Draw(&surface);
  EXPECT_EQ(surface.Pixels()[20 * kWidth + 1], 0u);
  EXPECT_EQ(surface.Pixels()[20 * kWidth + 2], kGreen);
}

TEST_F(PanelDrawing, TheContentViewKeepsItsInsetsAsThePanelResizes) {
  panel_->SetContentInsets(4, 6);
  CView *content = panel_->GetContentView();
  EXPECT_EQ(content->GetParent(), panel_->GetView());
  EXPECT_TRUE(content->GetClipChildren());
  EXPECT_EQ(content->GetWidth(), kWidth - 8);
  EXPECT_EQ(content->GetHeight(), kHeight - 12);
  panel_->GetView()->SetWidth(100);
  EXPECT_EQ(content->GetWidth(), 92);
  EXPECT_EQ(content->GetX(), 4);
  EXPECT_EQ(content->GetY(), 6);
}

}  // namespace
