// A control slides a view to sit against a reference view inside a
// container, in 100 ms on the virtual clock, or places it at once.
#include <gtest/gtest.h>

#include "tests/ui/timing/timing_machine_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/control.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kVertical = 0;
constexpr UINT32 kHorizontal = 1;
constexpr UINT32 kAtStart = 1;
constexpr UINT32 kAtEnd = 2;
constexpr INT32 kMargin = 4;

// Container at (100, 50), 200 x 300; reference at (130, 80), 40 x 60; the
// target starts at (5, 7) inside the container.
class ControlSlide : public TimingMachineTest {
 protected:
  void SetUp() override {
    TimingMachineTest::SetUp();
    root_ = new CView(nullptr);
    container_ = new CView(root_);
    container_->SetX(100);
    container_->SetY(50);
    container_->SetWidth(200);
    container_->SetHeight(300);
    reference_ = new CView(container_);
    reference_->SetX(30);
    reference_->SetY(30);
    reference_->SetWidth(40);
    reference_->SetHeight(60);
    control_ = new CControl(container_);
    control_->Release();
    target_ = control_->GetView();
  }
  void TearDown() override {
    delete root_;
    TimingMachineTest::TearDown();
  }

  void Tick() {
    CEventLoop *loop = GetEventLoop();
    loop->AnimationRequest = false;
    loop->FireEvent(LoopEvent::AnimationTick);
  }
  void Reset() {
    target_->SetX(5);
    target_->SetY(7);
  }

  CView *root_ = nullptr;
  CView *container_ = nullptr;
  CView *reference_ = nullptr;
  CControl *control_ = nullptr;
  CView *target_ = nullptr;
};

TEST_F(ControlSlide, SlidesAgainstEitherEdgeOfTheReferenceOnEitherAxis) {
  const struct {
    UINT32 Axis, Kind;
    INT32 EndX, EndY;
  } cases[] = {
      {kVertical, kAtStart, 5, 7 + kMargin + 30},             // the reference's top, plus margin
      {kHorizontal, kAtStart, 5 + kMargin + 30, 7},           // its left
      {kVertical, kAtEnd, 5, 7 + 30 + 60 - kMargin - 300},    // its bottom against the container's
      {kHorizontal, kAtEnd, 5 + 30 + 40 - kMargin - 200, 7},  // its right
      {kVertical, 3, 5, 7},                                   // no such kind: stays
      {2, kAtStart, 5, 7},                                    // no such axis: stays
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.Axis << " kind " << c.Kind);
    Reset();
    AnimateChildAlignment(control_, target_, container_, reference_, kMargin, c.Axis, c.Kind);
    EXPECT_EQ(target_->GetX(), 5) << "nothing moves before the first tick";
    AdvanceMs(50);
    Tick();
    EXPECT_EQ(target_->GetX(), 5 + (c.EndX - 5) / 2);
    EXPECT_EQ(target_->GetY(), 7 + (c.EndY - 7) / 2);
    AdvanceMs(60);
    Tick();
    EXPECT_EQ(target_->GetX(), c.EndX);
    EXPECT_EQ(target_->GetY(), c.EndY);
    AdvanceMs(100);
    Tick();
    EXPECT_EQ(target_->GetY(), c.EndY) << "a finished slide stays put";
  }
}

TEST_F(ControlSlide, PlacingMovesAtOnceAndOnlyVertically) {
  const struct {
    UINT32 Kind;
    INT32 Y;
  } cases[] = {{kAtStart, 7 + kMargin + 30}, {kAtEnd, 7 + 30 + 60 - kMargin - 300}, {3, 7}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Kind);
    Reset();
    PlaceChildByAlignment(control_, target_, container_, reference_, kMargin, kHorizontal, c.Kind);
    EXPECT_EQ(target_->GetY(), c.Y);
    EXPECT_EQ(target_->GetX(), 5);
  }
}

TEST_F(ControlSlide, AControlDestroyedMidSlideIsNoLongerStepped) {
  AnimateChildAlignment(control_, target_, container_, reference_, kMargin, kVertical, kAtStart);
  AdvanceMs(50);
  Tick();
  container_->RemoveChild(target_);  // the control goes with its view
  AdvanceMs(60);
  Tick();  // would step the freed control: caught by the address sanitizer
  EXPECT_FALSE(GetEventLoop()->AnimationRequest) << "nothing is left to animate";
  EXPECT_EQ(reference_->GetY(), 30);
}

}  // namespace
