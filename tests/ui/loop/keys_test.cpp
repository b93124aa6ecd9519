/*
 * Types keys on the simulated console, polls the event loop and checks which actions its listeners
 * record. With the key code protocol installed, one poll uses up a whole burst; without it the
 * loop reads the extended text input one key at a time. PollKeyboard gives 0 when a key was
 * delivered and -1 when there was none or it was dropped. The HeldKeys tests also move the
 * simulated clock, because the time between keys tells a repeat from a fresh press.
 */
#include "reference_board/key_code/key_code.h"
#include "tests/ui/loop/loop_machine_test.h"

namespace {

class Keys : public LoopMachineTest {
 protected:
  // The protocol has to be installed before the loop is fetched, or KeyCode stays null and the
  // other input path is tested. log_ takes slot 0, so a listener added later gets slot 1.
  CEventLoop *LoopWithKeyCodes() {
    EXPECT_EQ(board::InstallKeyCodeProtocol(ST()->ConsoleInHandle), EFI_SUCCESS);
    CEventLoop *loop = GetEventLoop();
    EXPECT_NE(loop->KeyCode, nullptr);
    loop->AddKeyListener(&log_);
    return loop;
  }
  KeyLog log_;
};

TEST_F(Keys, OnlyTheFirstKeyOfABurstCounts) {
  CEventLoop *loop = LoopWithKeyCodes();
  Machine().TypeKey(SCAN_DOWN, 0);
  Machine().TypeKey(SCAN_UP, 0);
  Machine().TypeKey(SCAN_UP, 0);
  EXPECT_EQ(loop->PollKeyboard(), 0);
  EXPECT_EQ(loop->PollKeyboard(), -1) << "the rest of the burst was thrown away";
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::Down}));
  EXPECT_EQ(loop->Key.ScanCode, SCAN_DOWN);
}

TEST_F(Keys, BareShiftKeyIsNoKeyOnTheKeyCodePath) {
  CEventLoop *loop = LoopWithKeyCodes();
  // Shift alone has neither a scan code nor a character and gives -1. The same shift state
  // together with a tab character becomes ShiftTab.
  Machine().TypeKey(SCAN_NULL, 0, EFI_LEFT_SHIFT_PRESSED);
  EXPECT_EQ(loop->PollKeyboard(), -1);
  Machine().TypeKey(SCAN_NULL, u'\t', EFI_LEFT_SHIFT_PRESSED);
  EXPECT_EQ(loop->PollKeyboard(), 0);
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::ShiftTab}));
}

TEST_F(Keys, ExtendedInputPathTakesEveryKeyInTurn) {
  CEventLoop *loop = GetEventLoop();
  // Guards the premise: with a key code protocol present, the second key would be thrown away as
  // part of a burst.
  ASSERT_EQ(loop->KeyCode, nullptr);
  ASSERT_NE(loop->TextInputEx, nullptr);
  loop->AddKeyListener(&log_);
  Machine().TypeKey(SCAN_NULL, u'\r');
  Machine().TypeKey(SCAN_ESC, 0);
  EXPECT_EQ(loop->PollKeyboard(), 0);
  EXPECT_EQ(loop->PollKeyboard(), 0);
  EXPECT_EQ(loop->PollKeyboard(), -1);
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::Enter, KeyAction::Esc}));
}

TEST_F(Keys, EveryRegisteredListenerHearsTheKeyInSlotOrder) {
  CEventLoop *loop = LoopWithKeyCodes();
  KeyLog second;
  const UINT32 slot = loop->AddKeyListener(&second);
  EXPECT_EQ(slot, 1u);
  Machine().TypeKey(SCAN_NULL, u'\r');
  loop->PollKeyboard();
  loop->RemoveKeyListener(slot);
  // kNoSlot is what a failed registration leaves behind, so removing it must disturb nobody: log_
  // still hears the Esc that follows.
  loop->RemoveKeyListener(CEventLoop::kNoSlot);
  Machine().TypeKey(SCAN_ESC, 0);
  loop->PollKeyboard();
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::Enter, KeyAction::Esc}));
  EXPECT_EQ(second.Actions, (std::vector<KeyAction>{KeyAction::Enter}));
}

// A dialog opened by a key waits for a fresh one: a key held down keeps
// coming back, and those repeats are no answer.
class HeldKeys : public LoopMachineTest {
 protected:
  // Call once per test, since each call registers log_ again. TypeAfter fetches the same loop by
  // itself.
  CEventLoop *Loop() {
    CEventLoop *loop = GetEventLoop();
    loop->AddKeyListener(&log_);
    return loop;
  }
  // Reads one key typed now, after ms of the clock.
  INT32 TypeAfter(UINT64 ms, UINT16 scan, CHAR16 character) {
    AdvanceMs(ms);
    Machine().TypeKey(scan, character);
    return GetEventLoop()->PollKeyboard();
  }
  KeyLog log_;
};

TEST_F(HeldKeys, RepeatsOfTheOpeningKeyAreDroppedUntilAPause) {
  CEventLoop *loop = Loop();
  ASSERT_EQ(TypeAfter(10, SCAN_NULL, u'\r'), 0);
  // These 80 ms and the 420 ms below put the first repeat 500 ms after the press.
  AdvanceMs(80);  // the dialog is built
  loop->HoldLastKey();
  // The first repeat comes half a second after the press, the rest faster.
  EXPECT_EQ(TypeAfter(420, SCAN_NULL, u'\r'), -1);
  // The repeats cover 20 x 35 = 700 ms, and none of them may end the hold, however long the key
  // stays down.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(TypeAfter(35, SCAN_NULL, u'\r'), -1) << i;
  // Released, and pressed again after a pause: a fresh key.
  EXPECT_EQ(TypeAfter(CEventLoop::kHeldKeyGapMs, SCAN_NULL, u'\r'), 0);
  EXPECT_EQ(TypeAfter(100, SCAN_NULL, u'\r'), 0) << "the hold ended with the fresh key";
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::Enter, KeyAction::Enter, KeyAction::Enter}));
}

TEST_F(HeldKeys, AnotherKeyEndsTheHoldAndAnOldKeyStartsNone) {
  CEventLoop *loop = Loop();
  ASSERT_EQ(TypeAfter(10, SCAN_NULL, u'\r'), 0);
  loop->HoldLastKey();
  // The key that ends the hold is delivered too, not swallowed. Enter is then fresh after only 50
  // ms.
  EXPECT_EQ(TypeAfter(50, SCAN_DOWN, 0), 0);
  EXPECT_EQ(TypeAfter(50, SCAN_NULL, u'\r'), 0);

  // A dialog opened by the pointer long after the last key holds nothing.
  AdvanceMs(5000);
  loop->HoldLastKey();
  // Comes 10 ms after the call, so it would be dropped if the old Enter had been held.
  EXPECT_EQ(TypeAfter(10, SCAN_NULL, u'\r'), 0);
  EXPECT_EQ(log_.Actions,
            (std::vector<KeyAction>{KeyAction::Enter, KeyAction::Down, KeyAction::Enter, KeyAction::Enter}));
}

TEST_F(HeldKeys, ADialogLoopHearsTheFirstFreshKey) {
  class QuitOnKey : public CKeyListener {
   public:
    void OnKey(KeyAction action) override {
      heard.push_back(action);
      GetEventLoop()->ModalQuit = true;
    }
    std::vector<KeyAction> heard;
  } dialog;
  CEventLoop *loop = Loop();
  ASSERT_EQ(TypeAfter(10, SCAN_NULL, u'\r'), 0);
  const UINT32 slot = loop->AddKeyListener(&dialog);
  AdvanceMs(30);
  // Both keys are queued beforehand because RunModal returns only once the dialog sets ModalQuit.
  // Nothing here calls HoldLastKey, so it is RunModal that must drop the repeated Enter; otherwise
  // the dialog would hear Enter and quit on it.
  Machine().TypeKey(SCAN_NULL, u'\r');
  Machine().TypeKey(SCAN_DOWN, 0);
  loop->RunModal();
  loop->RemoveKeyListener(slot);
  EXPECT_EQ(dialog.heard, std::vector<KeyAction>{KeyAction::Down});
}

}  // namespace
