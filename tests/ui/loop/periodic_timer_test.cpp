/*
 * Moves the simulated clock by hand and counts the ticks that the event loop's periodic timers
 * deliver. Time passes in AdvanceMs, and ticks fall due only when RunPeriodicTimers or RunModal
 * looks at the clock. The callback in Ticks lets a test re-enter the loop, remove the timer or ask
 * to leave from inside a tick.
 */
#include <functional>

#include "tests/ui/loop/loop_machine_test.h"

namespace {

class Ticks : public CTickListener {
 public:
  int Count = 0;
  std::function<void()> OnEach;
  void OnTick() override {
    ++Count;
    if (OnEach) OnEach();
  }
};

class PeriodicTimers : public LoopMachineTest {};

TEST_F(PeriodicTimers, LateListenerCatchesUpAndKeepsTheRemainder) {
  CEventLoop *loop = GetEventLoop();
  Ticks ticks;
  ASSERT_NE(loop->AddPeriodicTimer(&ticks, 100), CEventLoop::kNoSlot);
  // 350 ms pays for three ticks and leaves 50. Another 49 makes 99, still too little, and the last
  // 1 completes the fourth.
  AdvanceMs(350);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 3);
  AdvanceMs(49);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 3);
  AdvanceMs(1);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 4) << "the 50 ms of credit carried over";
}

// The clock jumping an hour ahead owes no 36,000 ticks in one turn: one,
// and the next a whole interval after the jump.
TEST_F(PeriodicTimers, AClockJumpTicksOnceAndCountsAgainFromThere) {
  CEventLoop *loop = GetEventLoop();
  Ticks ticks;
  ASSERT_NE(loop->AddPeriodicTimer(&ticks, 100), CEventLoop::kNoSlot);
  AdvanceMs(3'600'050);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 1);
  // Had the 50 ms beyond the full hour been kept as credit, a tick would fall due within these 99
  // ms.
  AdvanceMs(99);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 1);
  AdvanceMs(1);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 2);
}

// A tick that opens a dialog runs the loop again from inside the tick.
TEST_F(PeriodicTimers, TickThatReentersTheLoopCountsOnce) {
  CEventLoop *loop = GetEventLoop();
  Ticks ticks;
  bool inside = false;
  ticks.OnEach = [&] {
    // The nested run may tick again; without this guard it could recurse.
    if (inside) return;
    inside = true;
    AdvanceMs(30);
    loop->RunPeriodicTimers();
    inside = false;
  };
  loop->AddPeriodicTimer(&ticks, 100);
  AdvanceMs(100);
  loop->RunPeriodicTimers();
  // The 30 ms spent inside the tick count towards the next interval: 30 + 70 = 100, which gives
  // the second tick.
  AdvanceMs(70);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 2);
}

TEST_F(PeriodicTimers, ListenerThatRemovesItselfGetsNoFurtherTicks) {
  CEventLoop *loop = GetEventLoop();
  Ticks ticks;
  const UINT32 slot = loop->AddPeriodicTimer(&ticks, 100);
  ticks.OnEach = [&] { loop->RemovePeriodicTimer(slot); };
  // Five ticks are owed, but the first one removes the timer and the catching up must stop there.
  AdvanceMs(500);
  loop->RunPeriodicTimers();
  EXPECT_EQ(ticks.Count, 1);
}

TEST_F(PeriodicTimers, ModalLoopLeavesOnTheLeaveRequest) {
  CEventLoop *loop = GetEventLoop();
  Ticks ticks;
  ticks.OnEach = [&] { gModalLeaveRequest = 1; };
  loop->AddPeriodicTimer(&ticks, 100);
  // A tick is already due when RunModal starts. It sets the request, and the modal loop returns
  // without touching Quit, so an outer loop would go on.
  AdvanceMs(100);
  loop->RunModal();
  EXPECT_EQ(ticks.Count, 1);
  EXPECT_FALSE(loop->Quit);
}

}  // namespace
