#include "reference_board/key_code/key_code.h"
#include "tests/ui/loop/loop_machine_test.h"

namespace {

class Keys : public LoopMachineTest {
 protected:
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
  Machine().TypeKey(SCAN_NULL, 0, EFI_LEFT_SHIFT_PRESSED);
  EXPECT_EQ(loop->PollKeyboard(), -1);
  Machine().TypeKey(SCAN_NULL, u'\t', EFI_LEFT_SHIFT_PRESSED);
  EXPECT_EQ(loop->PollKeyboard(), 0);
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::ShiftTab}));
}

TEST_F(Keys, ExtendedInputPathTakesEveryKeyInTurn) {
  CEventLoop *loop = GetEventLoop();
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
  loop->RemoveKeyListener(CEventLoop::kNoSlot);
  Machine().TypeKey(SCAN_ESC, 0);
  loop->PollKeyboard();
  EXPECT_EQ(log_.Actions, (std::vector<KeyAction>{KeyAction::Enter, KeyAction::Esc}));
  EXPECT_EQ(second.Actions, (std::vector<KeyAction>{KeyAction::Enter}));
}

}  // namespace
