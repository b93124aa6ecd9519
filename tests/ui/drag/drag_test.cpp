// Dragging, flinging and resizing real views with pointer moves on the
// simulated machine, whose time-stamp counter follows its virtual clock.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/drag/drag_animator.h"
#include "ui/runtime/drag/resize_tracker.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/runtime/timing/millisecond_clock.h"
#include "ui/runtime/views/view.h"

namespace {

class DragTest : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(nullptr, ST());
    GetTscTicksPerSecond();
    loop = GetEventLoop();
    parent->SetX(100);
    parent->SetY(50);
    parent->SetWidth(800);
    parent->SetHeight(600);
    target->SetX(10);
    target->SetY(20);
    target->SetWidth(200);
    target->SetHeight(456);
  }

  void AdvanceMs(UINT64 ms) { Machine().AdvanceTime(ms * 10'000); }
  void PointerAt(INT32 x, INT32 y) {
    loop->PointerX = static_cast<UINT32>(x);
    loop->PointerY = static_cast<UINT32>(y);
  }
  // Moves the pointer by (dx, dy) every 10 ms, through whoever listens in
  // the loop's slots, as the loop's button step does.
  void Glide(INT32 steps, INT32 dx, INT32 dy) {
    for (INT32 i = 0; i < steps; i++) {
      AdvanceMs(10);
      PointerAt(static_cast<INT32>(loop->PointerX) + dx, static_cast<INT32>(loop->PointerY) + dy);
      for (CPointerListener *listener : loop->PointerListeners)
        if (listener != nullptr)
          listener->OnMove(static_cast<INT32>(loop->PointerX), static_cast<INT32>(loop->PointerY), 0);
    }
  }
  bool Listening(const CPointerListener *listener) const {
    for (const CPointerListener *slot : loop->PointerListeners)
      if (slot == listener) return true;
    return false;
  }
  // Runs the animation manager until nothing is running, 16 ms a tick.
  void RunAnimations() {
    for (int i = 0; i < 500; i++) {
      AdvanceMs(16);
      GetAnimationManager()->OnTick();
    }
  }

  CEventLoop *loop = nullptr;
  CView root{nullptr};
  CView *parent = new CView(&root);
  CView *target = new CView(parent);
};

TEST_F(DragTest, TheTargetFollowsThePointerInsideItsBoundsAlongItsAxes) {
  CDragTracker drag(DragAxes::X);
  drag.DragTarget = target;
  drag.DragMaxX = 60;
  PointerAt(130, 90);  // 20 right of and 20 below the target's corner at (110, 70)
  drag.Start();
  EXPECT_TRUE(Listening(&drag));

  Glide(3, 10, 7);
  EXPECT_EQ(target->GetX(), 40);  // moved with the pointer
  EXPECT_EQ(target->GetY(), 20);  // x only
  Glide(3, 10, 0);
  EXPECT_EQ(target->GetX(), 60);  // held at the bound
  drag.Stop();
  EXPECT_FALSE(Listening(&drag));
  Glide(1, 10, 0);
  EXPECT_EQ(target->GetX(), 60);

  CDragTracker both(DragAxes::Both);
  both.DragTarget = target;
  both.DragMinY = 0;
  PointerAt(200, 200);
  both.Start();
  Glide(1, -5, -300);
  EXPECT_EQ(target->GetX(), 55);
  EXPECT_EQ(target->GetY(), 0);
  both.Stop();
}

TEST_F(DragTest, AProportionalDragMovesAgainstThePointerByTheTargetsHeight) {
  CDragTracker drag(DragAxes::Y);
  drag.DragTarget = target;
  drag.Proportional = true;
  PointerAt(200, 300);
  drag.Start();
  Glide(1, 0, -10);  // up 10: a target 456 high moves down 10
  EXPECT_EQ(target->GetY(), 30);
  target->SetHeight(228);
  Glide(1, 0, -10);  // up 20 from the press: half as far, 10
  EXPECT_EQ(target->GetY(), 30);
  drag.Stop();
}

TEST_F(DragTest, TheReleaseVelocityIsTheMeanOfTheLastFiveMoves) {
  struct Case {
    INT32 Steps;
    INT32 Dx;
    double Velocity;  // pixels per second
  };
  const Case cases[] = {
      {8, 14, 1400.0},  // 14 px per 10 ms
      {8, -7, -700.0},
      {4, 14, 0.0},  // too few moves
      {8, 1, 0.0},   // released within 10 pixels of the press
  };
  for (const Case &c : cases) {
    CDragTracker drag(DragAxes::X);
    drag.DragTarget = target;
    PointerAt(400, 300);
    drag.Start();
    Glide(c.Steps, c.Dx, 0);
    drag.Stop();
    EXPECT_NEAR(drag.VelocityX, c.Velocity, 1.0) << c.Steps << " x " << c.Dx;
    EXPECT_NEAR(drag.VelocityY, 0.0, 1e-9);
  }
}

TEST_F(DragTest, AFlungViewGlidesToItsStopAndFlingBoundsHoldIt) {
  CDragAnimator animator(DragAxes::X);
  animator.Drag.DragTarget = target;
  animator.Drag.DragMaxX = 120;  // limits the drag, not the fling
  animator.FlingTarget = target;
  PointerAt(150, 100);
  animator.BeginDrag();
  Glide(8, 14, 0);  // 1400 px/s; the drag stops the target at 120
  EXPECT_EQ(target->GetX(), 120);
  animator.EndDrag();
  EXPECT_TRUE(animator.Fling.Timing.Running);
  EXPECT_EQ(animator.Fling.Timing.Duration, 1000u);  // 1400 / 1400 s
  EXPECT_EQ(animator.EndX, 120 + 700);               // 1400^2 / (2 x 1400)
  RunAnimations();
  EXPECT_EQ(target->GetX(), 820);

  // Without the drag bound, the next glide may not pass 900.
  animator.Drag.DragMaxX = kNoBound;
  animator.FlingMaxX = 900;
  PointerAt(target->GetAbsoluteX() + 5, 100);
  animator.BeginDrag();
  Glide(8, 14, 0);
  animator.EndDrag();
  RunAnimations();
  EXPECT_EQ(target->GetX(), 900);
}

TEST_F(DragTest, AnAnimatorStartedByAPanelPressDragsThePressedView) {
  CDragAnimator animator(DragAxes::Both);
  CPressBehaviour &behaviour = animator;
  PointerAt(150, 100);
  behaviour.Start(target, 40, 30, 0);
  Glide(2, 3, 4);
  EXPECT_EQ(target->GetX(), 16);
  EXPECT_EQ(target->GetY(), 28);
  behaviour.Stop(target, 0, 0, 0);  // too short to fling
  EXPECT_FALSE(animator.Fling.Timing.Running);
  EXPECT_FALSE(Listening(&animator.Drag));
}

TEST_F(DragTest, APageChangeDropsTheDragAndItsLateStopFreesNoOtherSlot) {
  CPointerListener first;  // the input dispatcher's slot, which a page change keeps
  loop->AddPointerListener(&first);
  CDragTracker drag(DragAxes::X);
  drag.DragTarget = target;
  drag.Start();
  loop->ResetPointerCapture();
  EXPECT_FALSE(Listening(&drag));

  CDragTracker next(DragAxes::X);  // takes the slot the first drag had
  next.DragTarget = target;
  next.Start();
  drag.Stop();
  EXPECT_TRUE(Listening(&next));
  next.Stop();
}

TEST_F(DragTest, AResizeFollowsThePointerWithinItsLimits) {
  CResizeTracker resize(ResizeSides::Both);
  resize.Target = target;
  resize.MinWidth = 150;
  resize.MaxHeight = 500;
  PointerAt(300, 500);
  resize.Start();
  EXPECT_TRUE(Listening(&resize));
  Glide(1, -30, 20);
  EXPECT_EQ(target->GetWidth(), 170);
  EXPECT_EQ(target->GetHeight(), 476);
  Glide(1, -30, 40);
  EXPECT_EQ(target->GetWidth(), 150);
  EXPECT_EQ(target->GetHeight(), 500);
  resize.Stop();
  EXPECT_FALSE(Listening(&resize));

  CResizeTracker widthOnly(ResizeSides::Width);
  widthOnly.Target = target;
  widthOnly.Start();
  Glide(1, 50, 50);
  EXPECT_EQ(target->GetWidth(), 200);
  EXPECT_EQ(target->GetHeight(), 500);
  widthOnly.Stop();
}

}  // namespace
