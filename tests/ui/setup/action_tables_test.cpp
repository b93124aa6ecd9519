// The hot-key table runs the handler of every row that matches a press,
// by key and by shift state (either side of a pair), and passes over rows
// without a handler; the menu-action table finds rows by the low byte of
// a code.
#include <gtest/gtest.h>

#include "engine/forms/action_tables.h"
#include "platform/uefi/protocols/console.h"

namespace {

int gCalls[kHotKeyActionCount] = {};
template <HotKeyAction Row>
void Count(void *a, void *b, void *c) {
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(c, nullptr);
  ++gCalls[static_cast<UINTN>(Row)];
}

constexpr UINT16 kF5 = 0x0F;
constexpr UINT16 kEsc = 0x17;
constexpr UINT32 kLeftShift = 0x80000002;
constexpr UINT32 kRightShift = 0x80000001;

KeyRecord Press(UINT16 scan, CHAR16 character = 0, UINT32 shift = 0) {
  KeyRecord key{};
  key.ScanCode = scan;
  key.UnicodeChar = character;
  key.ShiftState = shift;
  return key;
}

class ActionTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gHotKeyActionTable;
    for (int &calls : gCalls) calls = 0;
    HotKeyRow(HotKeyAction::LoadDefaults).Handler = &Count<HotKeyAction::LoadDefaults>;
    HotKeyRow(HotKeyAction::Exit).Handler = &Count<HotKeyAction::Exit>;
    HotKeyRow(HotKeyAction::TuningWizard).Handler = &Count<HotKeyAction::TuningWizard>;
  }
  void TearDown() override { gHotKeyActionTable = saved_; }
  std::array<HotKeyActionRecord, kHotKeyActionCount> saved_;
};

TEST_F(ActionTablesTest, APressRunsEveryMatchingRowAndNoOther) {
  // Two rows bound to one key both run, in table order.
  HotKeyRow(HotKeyAction::TuningWizard).ScanCode = kEsc;
  EXPECT_FALSE(DispatchHotKeyAction(Press(kEsc)));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::Exit)], 1);
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::TuningWizard)], 1);
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::LoadDefaults)], 0);

  // A character with the scan code is another key; rows without a handler
  // (F3 here) are passed over.
  DispatchHotKeyAction(Press(kF5, u'5'));
  DispatchHotKeyAction(Press(0x0D));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::LoadDefaults)], 0);
  DispatchHotKeyAction(Press(kF5));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::LoadDefaults)], 1);
}

TEST_F(ActionTablesTest, ShiftStatesMatchEitherSideOfAPair) {
  HotKeyRow(HotKeyAction::LoadDefaults).ShiftState = kLeftShift | kRightShift;
  DispatchHotKeyAction(Press(kF5));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::LoadDefaults)], 0) << "shift is asked for";
  DispatchHotKeyAction(Press(kF5, 0, kRightShift));
  DispatchHotKeyAction(Press(kF5, 0, kLeftShift));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::LoadDefaults)], 2);
  // An unshifted row ignores a shifted press.
  DispatchHotKeyAction(Press(kEsc, 0, kLeftShift));
  EXPECT_EQ(gCalls[static_cast<UINTN>(HotKeyAction::Exit)], 0);
}

int gMenuCalls = 0;
void MenuHandler(void *) { ++gMenuCalls; }

TEST_F(ActionTablesTest, MenuActionsRunByCodeAndSkipEmptyRows) {
  MenuActionRecord *row = FindMenuAction(static_cast<UINT8>(MenuAction::LoadDefaults));
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(RunMenuAction(static_cast<UINT8>(MenuAction::LoadDefaults))) << "no handler yet";
  row->Handler = &MenuHandler;
  EXPECT_TRUE(RunMenuAction(static_cast<UINT8>(MenuAction::LoadDefaults)));
  EXPECT_EQ(gMenuCalls, 1);
  EXPECT_EQ(FindMenuAction(8), nullptr);
  EXPECT_EQ(FindMenuAction(0xFF), nullptr);
  EXPECT_FALSE(RunMenuAction(0x30));
  row->Handler = nullptr;
}

}  // namespace
