// The scroll controller: its thumb's geometry and drawing, which presses
// grab the thumb, the bounds it keeps (also one pixel of overflow), that a
// change of the content's size is followed at the end of the turn, and the
// commands it passes on.
#include "ui/widgets/scroll_controller.h"

#include "tests/ui/widgets/widget_fixture.h"
#include "ui/runtime/drag/fling.h"
#include "ui/runtime/loop/input_dispatcher.h"
#include "ui/runtime/timing/deferred_queue.h"
#include "ui/runtime/views/surface.h"

namespace {

using namespace widget_test;

class ScrollControllerTest : public WidgetTest {
 protected:
  // A clip of 300 x 200 over content of the given size.
  CScrollController *MakeScroller(ScrollMode mode, INT32 contentWidth, INT32 contentHeight) {
    auto *scroller = new CScrollController(page_, mode);
    scroller->Release();
    CView *clip = scroller->GetClipView();
    clip->SetWidth(300);
    clip->SetHeight(200);
    auto *content = new CView(clip);
    content->SetWidth(contentWidth);
    content->SetHeight(contentHeight);
    scroller->SetContentView(content);
    return scroller;
  }
};

TEST_F(ScrollControllerTest, ThumbShowsTheVisiblePartAndStopsAtTheEnd) {
  CScrollController *scroller = MakeScroller(ScrollMode::Vertical, 300, 800);
  const struct { INT32 contentY, top, length; } cases[] = {{0, 0, 50}, {-300, 75, 50}, {-700, 150, 50}};
  for (const auto &c : cases) {
    scroller->GetContentView()->SetY(c.contentY);
    auto thumb = scroller->Thumb();
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->Top, c.top) << c.contentY;
    EXPECT_EQ(thumb->Length, c.length) << c.contentY;
  }
  // Drawn 3 pixels wide, 7 from the right edge, in white.
  scroller->GetContentView()->SetY(-300);
  CSurface surface(300, 200);
  surface.Erase(0);
  scroller->Draw(&surface);
  auto at = [&](int x, int y) { return surface.Pixels()[y * 300 + x]; };
  EXPECT_EQ(at(290, 100), 0xFFFFFFFFu);
  EXPECT_EQ(at(292, 75), 0xFFFFFFFFu);
  EXPECT_EQ(at(289, 100), 0u);
  EXPECT_EQ(at(293, 100), 0u);
  EXPECT_EQ(at(291, 74), 0u);
  EXPECT_EQ(at(291, 125), 0u);
}

TEST_F(ScrollControllerTest, NoThumbWithoutOverflowOrSideways) {
  EXPECT_FALSE(MakeScroller(ScrollMode::Vertical, 300, 200)->Thumb());
  EXPECT_FALSE(MakeScroller(ScrollMode::Vertical, 300, 120)->Thumb());
  EXPECT_FALSE(MakeScroller(ScrollMode::Horizontal, 300, 900)->Thumb());
  CScrollController *fits = MakeScroller(ScrollMode::Vertical, 300, 200);
  fits->OnLeftDown(291, 10, 0, nullptr);
  EXPECT_FALSE(fits->Animator().Drag.Proportional);
  fits->OnLeftUp(291, 10, 0, nullptr);
}

// Exactly the pixels the thumb is drawn on grab it.
TEST_F(ScrollControllerTest, OnlyPressesOnTheThumbStripDragTheThumb) {
  CScrollController *scroller = MakeScroller(ScrollMode::Vertical, 300, 800);
  scroller->GetContentView()->SetY(-300);  // thumb from 75 to 125
  const struct {
    INT32 x, y;
    bool grabs;
  } cases[] = {{289, 100, false}, {290, 100, true}, {292, 100, true}, {293, 100, false},
               {291, 74, false},  {291, 75, true},  {291, 124, true}, {291, 125, false}};
  for (const auto &c : cases) {
    scroller->OnLeftDown(c.x, c.y, 0, nullptr);
    EXPECT_EQ(scroller->Animator().Drag.Proportional, c.grabs) << c.x << "," << c.y;
    scroller->OnLeftUp(c.x, c.y, 0, nullptr);
  }
}

TEST_F(ScrollControllerTest, BoundsKeepTheContentInsideEvenOnePixelOver) {
  CScrollController *scroller = MakeScroller(ScrollMode::Vertical, 300, 201);
  const CDragTracker &drag = scroller->Animator().Drag;
  EXPECT_EQ(drag.DragMinY, -1);
  EXPECT_EQ(ClampToBounds(-40, drag.DragMinY, drag.DragMaxY), -1);
  EXPECT_EQ(ClampToBounds(30, drag.DragMinY, drag.DragMaxY), 0);
  EXPECT_EQ(ClampToBounds(-40, scroller->Animator().FlingMinY, scroller->Animator().FlingMaxY), -1);

  // Short content: the minimum lies above the maximum, and 0 wins.
  CScrollController *shortList = MakeScroller(ScrollMode::Vertical, 300, 50);
  EXPECT_EQ(ClampToBounds(-20, shortList->Animator().Drag.DragMinY, shortList->Animator().Drag.DragMaxY), 0);
}

TEST_F(ScrollControllerTest, ContentGrowthMovesTheBoundsAtTheEndOfTheTurn) {
  CScrollController *scroller = MakeScroller(ScrollMode::Horizontal, 300, 200);
  scroller->GetContentView()->SetWidth(500);
  scroller->GetContentView()->SetHeight(260);
  EXPECT_EQ(scroller->Animator().Drag.DragMinX, 0);
  GetDeferredQueue()->Run();
  EXPECT_EQ(scroller->Animator().Drag.DragMinX, -200);
  EXPECT_EQ(scroller->Animator().Drag.DragMinY, -60);
  // A smaller clip moves the bound at once.
  scroller->GetClipView()->SetWidth(100);
  EXPECT_EQ(scroller->Animator().Drag.DragMinX, -400);
}

TEST_F(ScrollControllerTest, NavigationCommandsGoToTheContainerAndPointerOnesDoNot) {
  CScrollController *scroller = MakeScroller(ScrollMode::Vertical, 300, 800);
  for (UINT32 code : {3u, 0x9006u, 0x9009u, 0x900Cu, 0x900Du, 0x9010u, 0x9013u, 0x10001u, 0x10002u, 0x10003u, 0x10004u,
                      0x900Au, 0x900Eu})
    scroller->OnCommand(code);
  EXPECT_EQ(sink_->codes, (std::vector<UINT32>{3, 0x9006, 0x9009, 0x900C, 0x900D, 0x9010, 0x9013, 0x10001, 0x10002}));
}

// The pointer as a person moves it: through the dispatcher, which hands a
// press to the view under it (a row of the content, not the clip).
TEST_F(ScrollControllerTest, DraggingTheThumbOverARowScrollsTheContent) {
  CScrollController *scroller = MakeScroller(ScrollMode::Vertical, 300, 800);
  CView *clip = scroller->GetClipView();
  clip->SetX(100);
  clip->SetY(50);
  for (INT32 top = 0; top < 800; top += 40) {
    auto *row = new CView(scroller->GetContentView());
    row->SetY(top);
    row->SetWidth(300);
    row->SetHeight(40);
    row->SetAcceptsInput(true);
  }
  scroller->GetContentView()->SetY(-300);  // thumb from 75 to 125 in the clip

  CInputDispatcher *dispatcher = GetInputDispatcher();
  dispatcher->PushHitRoot(page_);
  Settle();
  const INT32 x = clip->GetAbsoluteX() + 290, y = clip->GetAbsoluteY() + 100;
  CView *under = page_->HitTest(x, y, HitTestFlag::InputOnly);
  ASSERT_NE(under, nullptr);
  ASSERT_EQ(under->GetParent(), scroller->GetContentView()) << "a row lies under the thumb";
  SendPointer(&CPointerListener::OnLeftDown, x, y);
  EXPECT_TRUE(scroller->Animator().Drag.Proportional) << "the press is on the thumb";
  for (INT32 dy = 4; dy <= 20; dy += 4) SendPointer(&CPointerListener::OnMove, x, y + dy);
  // The content goes up by its height / 456 for each pixel the thumb goes down.
  EXPECT_EQ(scroller->GetContentView()->GetY(), -300 - 800 * 20 / 456);
  EXPECT_GT(scroller->Thumb()->Top, 75);
  SendPointer(&CPointerListener::OnLeftUp, x, y + 20);
  dispatcher->PopHitRoot();
}

}  // namespace
