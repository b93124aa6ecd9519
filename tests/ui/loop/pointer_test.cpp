/*
 * Feeds position and button samples to the event loop through a simulated core pointer and checks
 * the events that its listeners get. The pointer reports only the button of the moment, so
 * presses, releases and drags come from comparing one sample with the one before. Sample sets the
 * position, queues a button if there is one and polls once. That path runs from the simulated
 * device through CPointerSource to the loop and on to log_.
 */
#include <memory>
#include <optional>

#include "tests/ui/loop/loop_machine_test.h"
#include "ui/runtime/loop/pointer_source.h"

namespace {

using Button = CorePointerButton;

class Pointer : public LoopMachineTest {
 protected:
  void SetUp() override {
    LoopMachineTest::SetUp();
    Machine().AttachCorePointer();
    void *interface = nullptr;
    ASSERT_EQ(BS()->LocateProtocol(&gCorePointerProtocolGuid, nullptr, &interface), EFI_SUCCESS);
    source_ = std::make_unique<CPointerSource>(static_cast<CORE_POINTER_PROTOCOL *>(interface));
    loop_ = GetEventLoop();
    // The loop gets a plain pointer while the fixture keeps ownership. log_ is registered first
    // and so takes slot 0, which the reset test relies on.
    loop_->PointerSource = source_.get();
    loop_->AddPointerListener(&log_);
  }
  // One sample: the position, and the button the pointer reports (or none).
  void Sample(INT32 x, INT32 y, std::optional<Button> button = std::nullopt) {
    Machine().SetPointer(x, y);
    if (button) Machine().QueuePointerButton(*button);
    loop_->PollPointer();
  }

  std::unique_ptr<CPointerSource> source_;
  CEventLoop *loop_ = nullptr;
  PointerLog log_;
};

TEST_F(Pointer, ButtonSamplesBecomeListenerEvents) {
  struct Step {
    INT32 X;
    std::optional<Button> Pressed;
  };
  struct Case {
    const char *Name;
    std::vector<Step> Steps;
    std::vector<std::string> Events;
  };
  // A sample without a button is what releases Left, and a move follows the release even at the
  // same position. When the button changes, the new press is reported before the old release.
  // Middle has no held state here: each sample is another press.
  const Case cases[] = {
      {"click", {{10, Button::Left}, {10, {}}}, {"left down 10,5", "left up 10,5", "move 10,5"}},
      {"drag",
       {{10, Button::Left}, {20, Button::Left}, {20, {}}},
       {"left down 10,5", "move 20,5", "left up 20,5", "move 20,5"}},
      {"left to middle",
       {{10, Button::Left}, {10, Button::Middle}},
       {"left down 10,5", "middle down 10,5", "left up 10,5"}},
      {"right then left",
       {{10, Button::Right}, {10, Button::Left}},
       {"right down 10,5", "left down 10,5", "right up 10,5"}},
      {"middle repeats", {{10, Button::Middle}, {11, Button::Middle}}, {"middle down 10,5", "middle down 11,5"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    log_.Events.clear();
    for (const Step &step : c.Steps) Sample(step.X, 5, step.Pressed);
    EXPECT_EQ(log_.Events, c.Events);
    // The events of this sample are not checked; the next case clears them.
    Sample(500, 500);  // release everything between cases
  }
}

TEST_F(Pointer, UnchangedSampleIsNoInput) {
  Sample(40, 40);
  log_.Events.clear();
  Machine().SetPointer(40, 40);
  EXPECT_EQ(loop_->PollPointer(), -1);
  EXPECT_TRUE(log_.Events.empty());
}

TEST_F(Pointer, WheelIsAnArrowKeyWithoutTheLastKeysModifiers) {
  KeyLog keys;
  loop_->AddKeyListener(&keys);
  // A key read with Ctrl held leaves its shift state in the key record.
  loop_->Key.ShiftState = EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED;
  Sample(100, 200);
  log_.Events.clear();
  // The wheel samples sit at 300,300 and 300,301, yet the loop's pointer stays at 100,200: a wheel
  // sample does not move it.
  Sample(300, 300, Button::WheelDown);
  Sample(300, 301, Button::WheelUp);
  EXPECT_EQ(keys.Actions, (std::vector<KeyAction>{KeyAction::Down, KeyAction::Up}));
  EXPECT_TRUE(log_.Events.empty()) << "the wheel never reaches the pointer listeners";
  EXPECT_EQ(loop_->PointerX, 100u);
  EXPECT_EQ(loop_->PointerY, 200u);
}

class ClaimingOverlay : public CPointerOverlay {
 public:
  bool ClaimsPoint(UINT32 x, UINT32 y) override { return x >= 900; }
};

TEST_F(Pointer, PointsTheOverlayClaimsCarryNoButton) {
  ClaimingOverlay overlay;
  source_->SetOverlay(&overlay);
  Sample(950, 10, Button::Left);
  Sample(10, 10, Button::Left);
  // The claimed press arrives as a plain move and is not remembered as held. If it were, the next
  // sample would read as a drag, "move 10,10", instead of a new press.
  EXPECT_EQ(log_.Events, (std::vector<std::string>{"move 950,10", "left down 10,10"}));
}

TEST_F(Pointer, ResetCaptureEndsPressesAndDropsTemporaryListeners) {
  PointerLog drag;
  const UINT32 dragSlot = loop_->AddPointerListener(&drag);
  ASSERT_EQ(dragSlot, 1u);
  Sample(10, 10, Button::Left);
  loop_->ResetPointerCapture();
  // The release goes to both listeners at 0,0, not at the press point 10,10, and before the drag
  // listener is dropped. Only slot 0 outlives the reset.
  EXPECT_EQ(log_.Events.back(), "left up 0,0");
  EXPECT_EQ(drag.Events.back(), "left up 0,0");
  EXPECT_EQ(loop_->PointerListeners[0], &log_);
  EXPECT_EQ(loop_->PointerListeners[dragSlot], nullptr);
}

}  // namespace
