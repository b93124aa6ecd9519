#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/timing/timing_machine_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/animation_manager.h"
#include "ui/runtime/timing/value_animation.h"

namespace {

// Records what it hears and runs an action on a chosen callback.
class RecordingListener : public CAnimationListener {
 public:
  std::vector<std::string> Events;
  std::vector<double> Progress;
  std::string ActOn;
  std::function<void()> Action;

  void OnStart(AnimationTiming &) override { Heard("start"); }
  void OnFinish(AnimationTiming &) override { Heard("finish"); }
  void OnReverse(AnimationTiming &) override { Heard("reverse"); }
  void OnProgress(AnimationTiming &, double progress) override {
    Progress.push_back(progress);
    Heard("progress");
  }
  void OnKeyframe(AnimationTiming &, UINT32 index) override { Heard("keyframe" + std::to_string(index)); }

 private:
  void Heard(const std::string &event) {
    Events.push_back(event);
    if (event == ActOn && Action) std::exchange(Action, nullptr)();
  }
};

class Animations : public TimingMachineTest {
 protected:
  // One turn's animation step: runs only when a tick was requested.
  bool Turn() {
    CEventLoop *loop = GetEventLoop();
    if (!loop->AnimationRequest) return false;
    loop->AnimationRequest = false;
    loop->FireEvent(LoopEvent::AnimationTick);
    return true;
  }
  void Start(AnimationTiming &timing, UINT32 duration, CAnimationListener *listener) {
    timing.Duration = duration;
    timing.Listener = listener;
    StartAnimation(timing);
  }
};

TEST_F(Animations, ProgressAlongTheRunHoldingTheStartValueDuringTheDelay) {
  struct Case {
    UINT32 Delay;
    bool Reverse;
    UINT64 At;
    double Progress;
  };
  const Case cases[] = {
      {0, false, 100, 0.25}, {0, true, 100, 0.75},    {200, false, 100, 0.0},
      {200, true, 100, 1.0}, {200, false, 300, 0.25}, {0, false, 400, 1.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.Delay << " reverse " << c.Reverse << " at " << c.At);
    RecordingListener listener;
    AnimationTiming timing;
    timing.Delay = c.Delay;
    timing.Reverse = c.Reverse;
    Start(timing, 400, &listener);
    AdvanceMs(c.At);
    ASSERT_TRUE(Turn());
    ASSERT_FALSE(listener.Progress.empty());
    EXPECT_DOUBLE_EQ(listener.Progress.back(), c.Progress);
    EXPECT_DOUBLE_EQ(timing.Progress, c.Progress);
  }
}

TEST_F(Animations, FinishedAnimationStopsAskingForTicks) {
  RecordingListener listener;
  AnimationTiming timing;
  Start(timing, 200, &listener);
  AdvanceMs(100);
  EXPECT_TRUE(Turn());
  AdvanceMs(150);
  EXPECT_TRUE(Turn());
  EXPECT_FALSE(timing.Running);
  EXPECT_FALSE(Turn()) << "an idle setup does no animation work";
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"start", "progress", "progress", "finish"}));
}

TEST_F(Animations, PingPongRunsBackAndForth) {
  RecordingListener listener;
  AnimationTiming timing;
  timing.PingPong = true;
  Start(timing, 100, &listener);
  for (int run = 0; run < 3; ++run) {
    AdvanceMs(100);
    ASSERT_TRUE(Turn());
  }
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"start", "progress", "finish", "reverse", "progress", "finish",
                                                       "reverse", "progress", "finish", "reverse"}));
  EXPECT_EQ(listener.Progress, (std::vector<double>{1.0, 0.0, 1.0}));
  EXPECT_TRUE(timing.Running);
}

TEST_F(Animations, PausedAnimationResumesWhereItWasAndAsksForATick) {
  RecordingListener listener;
  AnimationTiming timing;
  Start(timing, 400, &listener);
  AdvanceMs(100);
  ASSERT_TRUE(Turn());
  PauseAnimation(timing);
  AdvanceMs(300);
  EXPECT_TRUE(Turn());
  EXPECT_FALSE(Turn()) << "nothing runs while it is paused";
  ResumeAnimation(timing);
  AdvanceMs(100);
  ASSERT_TRUE(Turn());
  EXPECT_DOUBLE_EQ(timing.Progress, 0.5);
}

TEST_F(Animations, RestartKeepsTheSlotItHolds) {
  std::vector<std::unique_ptr<AnimationTiming>> timings;
  for (int i = 0; i < 8; ++i) {
    timings.push_back(std::make_unique<AnimationTiming>());
    Start(*timings.back(), 100, nullptr);
  }
  ASSERT_EQ(timings[7]->SlotIndex, 7);
  timings[2].reset();
  StartAnimation(*timings[7]);
  EXPECT_EQ(timings[7]->SlotIndex, 7);
  EXPECT_EQ(GetAnimationManager()->Slot(2), nullptr);
}

TEST_F(Animations, FullTableLeavesTheAnimationOutAndRemovalIgnoresForeignSlots) {
  std::vector<std::unique_ptr<AnimationTiming>> timings;
  for (UINT32 i = 0; i < CAnimationManager::kSlots; ++i) {
    timings.push_back(std::make_unique<AnimationTiming>());
    Start(*timings.back(), 100, nullptr);
  }
  RecordingListener listener;
  AnimationTiming late;
  Start(late, 100, &listener);
  EXPECT_EQ(late.SlotIndex, AnimationTiming::kNoSlot);
  AdvanceMs(50);
  Turn();
  EXPECT_EQ(listener.Events, (std::vector<std::string>{"start"})) << "it never advances";

  // Records whose index is none, out of range, or another's slot remove nothing.
  for (INT32 index : {-1, 0x7FFFFFFF, static_cast<INT32>(CAnimationManager::kSlots), 3}) {
    AnimationTiming stray;
    stray.SlotIndex = index;
  }
  for (UINT32 i = 0; i < CAnimationManager::kSlots; ++i) EXPECT_EQ(GetAnimationManager()->Slot(i), timings[i].get());
}

// Each callback destroys its own animation; the pass goes on with the
// others, and ASan sees no use after free.
TEST_F(Animations, AnimationDestroyedFromItsOwnCallback) {
  for (const char *event : {"start", "progress", "finish", "reverse", "keyframe0"}) {
    SCOPED_TRACE(event);
    RecordingListener dyingListener;
    RecordingListener otherListener;
    auto dying = std::make_unique<AnimationTiming>();
    AnimationTiming other;
    dying->PingPong = true;
    dying->Keyframes[0] = 10;
    dyingListener.ActOn = event;
    dyingListener.Action = [&] { dying.reset(); };
    Start(*dying, 100, &dyingListener);
    Start(other, 1000, &otherListener);
    for (int turn = 0; turn < 3; ++turn) {
      AdvanceMs(100);
      Turn();
    }
    EXPECT_EQ(dying, nullptr);
    EXPECT_EQ(otherListener.Progress.size(), 3u) << "the animation after it still advanced";
  }
}

TEST_F(Animations, AnimationStartedDuringAPassGetsItsTick) {
  RecordingListener first;
  RecordingListener second;
  AnimationTiming lower;
  AnimationTiming upper;
  Start(lower, 100, nullptr);
  Start(upper, 100, &first);
  RemoveAnimation(lower);  // frees slot 0, which the pass meets before upper's
  first.ActOn = "finish";
  first.Action = [&] {
    lower.Listener = &second;
    StartAnimation(lower);
  };
  AdvanceMs(100);
  ASSERT_TRUE(Turn());
  EXPECT_FALSE(upper.Running);
  AdvanceMs(50);
  ASSERT_TRUE(Turn());
  ASSERT_FALSE(second.Progress.empty());
  EXPECT_DOUBLE_EQ(second.Progress.back(), 0.5);
}

class Receiver : public CValueReceiver {
 public:
  std::vector<std::string> Events;
  std::vector<double> Values;
  void OnValueStart(UINT32 id) override { Events.push_back("start " + std::to_string(id)); }
  void OnValueFinish(UINT32 id) override { Events.push_back("finish " + std::to_string(id)); }
  void OnValue(UINT32 id, double value) override { Values.push_back(value); }
};

TEST_F(Animations, ValueAnimationPassesEasedProgress) {
  struct Case {
    EasingFunction Easing;
    double AtQuarter;
  };
  for (const Case &c : {Case{EaseLinear, 0.25}, Case{EaseOutQuad, 0.4375}, Case{EaseCubic, 0.015625}}) {
    Receiver receiver;
    CValueAnimation animation(400, c.Easing, &receiver, 9);
    StartAnimation(animation.Timing);
    AdvanceMs(100);
    ASSERT_TRUE(Turn());
    AdvanceMs(300);
    ASSERT_TRUE(Turn());
    EXPECT_EQ(receiver.Events, (std::vector<std::string>{"start 9", "finish 9"}));
    EXPECT_EQ(receiver.Values, (std::vector<double>{c.AtQuarter, 1.0}));
  }
  CValueAnimation unreceived(100, EaseLinear, nullptr, 0);
  StartAnimation(unreceived.Timing);
  AdvanceMs(100);
  EXPECT_TRUE(Turn());
}

}  // namespace
