// Rendering and composing the tree: what dirty rectangles put on the glass
// must be what a full repaint gives, alpha counts once per view, and views
// off the screen give their memory back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "tests/ui/views/test_screen.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Premultiplied channels may differ by one from rounding in the blend.
void ExpectPixelNear(UINT32 actual, UINT32 expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    EXPECT_LE(std::abs(a - e), 1) << std::hex << "pixel " << actual << " expected " << expected;
  }
}

CView *Box(CView *parent, int x, int y, int w, int h, UINT32 argb) {
  auto *view = new CView(parent);
  view->SetX(x);
  view->SetY(y);
  view->SetWidth(w);
  view->SetHeight(h);
  if (argb != 0) view->SetBackgroundColor(argb);
  return view;
}

// Every view in the tree below root, in tree order.
void Collect(CView *view, std::vector<CView *> &out) {
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    out.push_back(child);
    Collect(child, out);
  }
}

TEST(Compose, AnySequenceOfChangesLeavesTheGlassEqualToAFullRepaint) {
  TestScreen screen(kWidth, kHeight);
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const UINT32 colours[] = {0xFF2060A0, 0x80FFFFFF, 0x40FF0000, 0xFF00FF00, 0xC0102030, 0x20FFFF00};
  auto colour = [&] { return colours[pick(6)]; };

  CView *page = Box(screen.Root(), 0, 0, kWidth, kHeight, 0xFF0F1318);
  for (int i = 0; i < 5; ++i) Box(page, pick(kWidth), pick(kHeight), 10 + pick(60), 10 + pick(60), colour());
  CView *group = Box(page, 20, 20, 80, 60, 0);
  group->SetCached(true);
  Box(group, 5, 5, 30, 20, colour());
  Box(group, 40, 30, 50, 40, colour());
  screen.Frame();

  for (int step = 0; step < 400; ++step) {
    std::vector<CView *> views;
    Collect(page, views);
    CView *view = views[pick(static_cast<int>(views.size()))];
    switch (pick(9)) {
      case 0:
        view->SetX(view->GetX() + pick(41) - 20);
        break;
      case 1:
        view->SetY(view->GetY() + pick(41) - 20);
        break;
      case 2:
        view->SetWidth(5 + pick(70));
        break;
      case 3:
        view->SetAlpha(static_cast<UINT8>(pick(256)));
        break;
      case 4:
        view->BringToFront();
        break;
      case 5:
        view->SetVisible(!view->IsVisible());
        break;
      case 6:
        view->SetBackgroundColor(colour());
        break;
      case 7:
        if (views.size() > 4 && view != group) view->GetParent()->RemoveChild(view);
        break;
      case 8:
        Box(pick(2) == 0 ? page : view, pick(kWidth) - 20, pick(kHeight) - 20, 5 + pick(50), 5 + pick(50), colour());
        break;
    }
    // Several changes may pile up before a turn.
    if (pick(3) != 0) continue;
    screen.Frame();
    const std::vector<UINT32> full = screen.FullRepaint();
    size_t differ = 0;
    while (differ < full.size() && full[differ] == screen.Glass()[differ]) ++differ;
    ASSERT_EQ(differ, full.size()) << "after step " << step << " at x " << differ % kWidth << " y " << differ / kWidth;
  }
}

TEST(Compose, OverlappingDirtyRectanglesBlendATranslucentViewOnce) {
  TestScreen screen(kWidth, kHeight);
  Box(screen.Root(), 10, 10, 50, 50, 0x80FFFFFF);
  screen.Frame();
  ViewRect rects[] = {{10, 10, 60, 60}, {10, 10, 60, 60}, {20, 20, 40, 40}};
  CView *root = screen.Root();
  SkBitmap target;
  target.allocPixels(SkImageInfo::MakeN32Premul(kWidth, kHeight));
  SkCanvas canvas(target);
  root->Compose(&canvas, 3, rects, screen.ScreenRect(), 0, 0);
  // White at half opacity, premultiplied, over transparent black.
  ExpectPixelNear(*target.getAddr32(30, 30), 0x80808080);
  ExpectPixelNear(*target.getAddr32(15, 15), 0x80808080);
}

TEST(Compose, AlphaMultipliesDownTheTreeAndCountsOnceForACachedView) {
  struct Case {
    bool cached;
    UINT8 parentAlpha;
    UINT8 childAlpha;
    UINT32 expected;  // white, premultiplied, at the combined opacity
  };
  const Case cases[] = {
      {false, 128, 128, 0x40404040},
      {true, 128, 128, 0x40404040},
      {true, 128, 255, 0x80808080},
      {false, 255, 255, 0xFFFFFFFF},
  };
  for (const Case &c : cases) {
    TestScreen screen(kWidth, kHeight);
    CView *parent = Box(screen.Root(), 10, 10, 60, 60, 0);
    parent->SetCached(c.cached);
    parent->SetAlpha(c.parentAlpha);
    CView *child = Box(parent, 10, 10, 20, 20, 0xFFFFFFFF);
    child->SetAlpha(c.childAlpha);
    screen.Frame();
    SCOPED_TRACE(testing::Message() << "cached " << c.cached << " alphas " << int(c.parentAlpha) << "/"
                                    << int(c.childAlpha));
    ExpectPixelNear(screen.GlassAt(25, 25), c.expected);
    EXPECT_EQ(screen.GlassAt(5, 5), 0u);
  }
}

TEST(Compose, AViewWithoutContentIsComposedOnlyThroughItsChildren) {
  TestScreen screen(kWidth, kHeight);
  CView *holder = Box(screen.Root(), 0, 0, 100, 100, 0);
  Box(holder, 50, 50, 10, 10, 0xFF00FF00);
  screen.Frame();
  EXPECT_EQ(holder->GetCacheSurface(), nullptr);
  EXPECT_EQ(screen.GlassAt(55, 55), 0xFF00FF00u);
  EXPECT_EQ(screen.GlassAt(10, 10), 0u);
}

TEST(Compose, AViewMovedOffTheScreenGivesBackItsSurfacesAndRendersWhenBack) {
  TestScreen screen(kWidth, kHeight);
  const UINT64 before = gPixelMemoryInUse;
  CView *parent = Box(screen.Root(), 10, 10, 40, 40, 0xFF0000FF);
  CView *child = Box(parent, 5, 5, 10, 10, 0xFFFF0000);
  screen.Frame();
  ASSERT_NE(parent->GetCacheSurface(), nullptr);
  ASSERT_NE(child->GetCacheSurface(), nullptr);
  EXPECT_EQ(gPixelMemoryInUse - before, (40u * 40 + 10 * 10) * 4);

  parent->SetX(-50);
  screen.Frame();
  EXPECT_EQ(parent->GetCacheSurface(), nullptr);
  EXPECT_EQ(child->GetCacheSurface(), nullptr);
  EXPECT_TRUE(parent->IsDirty());
  EXPECT_TRUE(child->IsDirty());
  EXPECT_EQ(gPixelMemoryInUse, before);

  parent->SetX(10);
  screen.Frame();
  EXPECT_EQ(screen.GlassAt(17, 17), 0xFFFF0000u);
  EXPECT_EQ(screen.Glass(), screen.FullRepaint());
}

TEST(Compose, AFrostedViewMakesTheFlushCoverTheWholeScreen) {
  TestScreen screen(kWidth, kHeight);
  Box(screen.Root(), 0, 0, kWidth, kHeight, 0xFF000000);
  Box(screen.Root(), 0, 0, 2, kHeight, 0xFFFFFFFF);
  CView *glass = Box(screen.Root(), 100, 10, 40, 40, 0x20FFFFFF);
  glass->SetBlurBackground(true);
  screen.Frame();

  ViewRect rects[] = {{150, 100, 155, 105}};
  SkBitmap target;
  target.allocPixels(SkImageInfo::MakeN32Premul(kWidth, kHeight));
  SkCanvas canvas(target);
  screen.Root()->Compose(&canvas, 1, rects, screen.ScreenRect(), 0, 0);
  EXPECT_EQ(rects[0].Left, 0);
  EXPECT_EQ(rects[0].Top, 0);
  EXPECT_EQ(rects[0].Right, kWidth);
  EXPECT_EQ(rects[0].Bottom, kHeight);
}

TEST(Compose, ADirtyRectangleOfNoWidthComposesNothing) {
  TestScreen screen(kWidth, kHeight);
  Box(screen.Root(), 0, 0, 50, 50, 0xFFFFFFFF);
  screen.Frame();
  SkBitmap target;
  target.allocPixels(SkImageInfo::MakeN32Premul(kWidth, kHeight));
  target.eraseColor(0xFF123456);
  SkCanvas canvas(target);
  ViewRect rects[] = {{10, 10, 10, 40}};
  screen.Root()->Compose(&canvas, 1, rects, screen.ScreenRect(), 0, 0);
  EXPECT_EQ(*target.getAddr32(10, 20), 0xFF123456u);
}

// Draws a 4 x 4 square at a place that moves one step right each render.
class SteppingSquare : public CController {
 public:
  void Draw(CSurface *surface) override {
    SkPaint paint;
    paint.setColor(0xFFFFFFFF);
    surface->Canvas()->drawRect(SkRect::MakeXYWH(static_cast<SkScalar>(step * 8), 0, 4, 4), paint);
    ++step;
  }
  int step = 0;
};

TEST(Compose, KeepingCacheContentsDrawsOverThePreviousPicture) {
  for (const bool keep : {false, true}) {
    TestScreen screen(kWidth, kHeight);
    CView *view = Box(screen.Root(), 0, 0, 40, 10, 0);
    auto *square = new SteppingSquare();
    view->SetController(square);
    square->Release();
    view->SetRenderRequest(true);
    view->SetKeepCacheContents(keep);
    view->MarkDirty();
    screen.Frame();
    view->MarkDirty();
    screen.Frame();
    EXPECT_EQ(screen.GlassAt(9, 1), 0xFFFFFFFFu);
    EXPECT_EQ(screen.GlassAt(1, 1), keep ? 0xFFFFFFFFu : 0u) << "keep " << keep;
  }
}

// Draws nothing: a panel without border, fill or shadow.
class EmptyPanel : public CController {};

// An opaque page over the whole dirty area hides the layers beneath it,
// while what lies above it still blends over it; an empty panel adds
// nothing, and a page that leaves part of the area free lets the layer
// beneath show there. Expected pixels are worked out by hand.
TEST(Compose, AnOpaquePageHidesWhatLiesBelowItAndNotWhatLiesAbove) {
  for (const bool pageCoversAll : {true, false}) {
    TestScreen screen(kWidth, kHeight);
    Box(screen.Root(), 0, 0, kWidth, kHeight, 0xFFFF0000);
    CView *page = Box(screen.Root(), 0, 0, pageCoversAll ? kWidth : kWidth / 2, kHeight, 0xFF0000FF);
    CView *empty = Box(page, 0, 0, kWidth, kHeight, 0);
    auto *nothing = new EmptyPanel();
    empty->SetController(nothing);
    nothing->Release();
    empty->SetRenderRequest(true);
    Box(page, 10, 10, 20, 20, 0x80FFFFFF);
    screen.Frame();
    SCOPED_TRACE(testing::Message() << "page covers all " << pageCoversAll);
    EXPECT_EQ(screen.GlassAt(5, 5), 0xFF0000FFu);
    // Half white over blue.
    ExpectPixelNear(screen.GlassAt(15, 15), 0xFF8080FF);
    EXPECT_EQ(screen.GlassAt(kWidth - 5, 5), pageCoversAll ? 0xFF0000FFu : 0xFFFF0000u);
    EXPECT_EQ(screen.Glass(), screen.FullRepaint());
  }
}

}  // namespace
