// The time-limited key read against a key-code protocol on the console
// input handle, and the shift-state match of hot keys.
#include "engine/forms/key_input.h"

#include <deque>

#include "tests/engine_util/util_machine_test.h"

namespace {

struct FakeKeyCode {
  CORE_KEY_CODE_PROTOCOL Protocol{};
  std::deque<KeyRecord> Keys;
  EFI_BOOT_SERVICES *Services = nullptr;

  void Push(KeyRecord key) { Keys.push_back(key); }
};
FakeKeyCode *gKeys = nullptr;

// Like a real console, the key event is signalled whenever a key is waiting.
void EFIAPI KeyWaitNotify(EFI_EVENT event, void *) {
  if (!gKeys->Keys.empty()) gKeys->Services->SignalEvent(event);
}

EFI_STATUS EFIAPI ReadFakeKey(CORE_KEY_CODE_PROTOCOL *, KeyRecord *key) {
  if (gKeys->Keys.empty()) return EFI_NOT_READY;
  *key = gKeys->Keys.front();
  gKeys->Keys.pop_front();
  return EFI_SUCCESS;
}

KeyRecord Key(UINT16 scan, CHAR16 character, UINT32 shift = EFI_SHIFT_STATE_VALID,
              UINT8 toggle = EFI_TOGGLE_STATE_VALID) {
  return KeyRecord{scan, character, shift, toggle, {}};
}

class ReadKey : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    keys_.Services = BS();
    keys_.Protocol.ReadKey = ReadFakeKey;
    ASSERT_EQ(BS()->CreateEvent(EVT_NOTIFY_WAIT, TPL_CALLBACK, KeyWaitNotify, nullptr, &keys_.Protocol.WaitForKey),
              EFI_SUCCESS);
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gCoreKeyCodeProtocolGuid, EFI_NATIVE_INTERFACE, &keys_.Protocol),
              EFI_SUCCESS);
    ST()->ConsoleInHandle = handle;
    gKeys = &keys_;
    openEvents_ = Machine().OpenEvents();
  }
  void TearDown() override {
    EXPECT_EQ(Machine().OpenEvents(), openEvents_) << "the time limit's timer stayed open";
    UtilMachineTest::TearDown();
  }

  FakeKeyCode keys_;
  size_t openEvents_ = 0;
};

TEST_F(ReadKey, NoKeyWithinTheLimitIsNotReadyAfterTheWholeLimit) {
  KeyRecord key{};
  const UINT64 start = Machine().Now();
  EXPECT_EQ(ReadKeyWithTimeout(&key, 5'000'000), EFI_NOT_READY);
  EXPECT_GE(Machine().Now() - start, 5'000'000u);
}

TEST_F(ReadKey, KeyArrivingDuringTheWaitIsReturned) {
  bool typed = false;
  Machine().SetIdleHandler([&] {
    if (!typed) keys_.Push(Key(SCAN_F2, 0));
    typed = true;
  });
  KeyRecord key{};
  ASSERT_EQ(ReadKeyWithTimeout(&key, 50'000'000), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_F2);
  EXPECT_LT(Machine().Now(), 50'000'000u);
}

TEST_F(ReadKey, OnlyTheFirstKeyOfABurstCounts) {
  keys_.Push(Key(SCAN_NULL, u'a'));
  keys_.Push(Key(SCAN_NULL, u'b'));
  keys_.Push(Key(SCAN_ESC, 0));
  KeyRecord key{};
  ASSERT_EQ(ReadKeyWithTimeout(&key, 10'000'000), EFI_SUCCESS);
  EXPECT_EQ(key.UnicodeChar, u'a');
  EXPECT_EQ(key.ScanCode, SCAN_NULL);
  EXPECT_TRUE(keys_.Keys.empty());
}

TEST_F(ReadKey, BareShiftIsNotReadyAndLeavesTheKeyItModifies) {
  keys_.Push(Key(SCAN_NULL, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED,
                 EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED));
  keys_.Push(Key(SCAN_F10, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED));
  KeyRecord key{};
  EXPECT_EQ(ReadKeyWithTimeout(&key, 10'000'000), EFI_NOT_READY);
  ASSERT_EQ(ReadKeyWithTimeout(&key, 10'000'000), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_F10);
  EXPECT_EQ(key.ShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
}

TEST_F(ReadKey, ExposedToggleWithACharacterIsAKey) {
  keys_.Push(Key(SCAN_NULL, u'A', EFI_SHIFT_STATE_VALID,
                 EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED | EFI_CAPS_LOCK_ACTIVE));
  KeyRecord key{};
  ASSERT_EQ(ReadKeyWithTimeout(&key, 10'000'000), EFI_SUCCESS);
  EXPECT_EQ(key.UnicodeChar, u'A');
}

TEST(CompareKeyShiftState, PairsAreMetByEitherSideAndOtherBitsMustMatch) {
  constexpr UINT32 V = EFI_SHIFT_STATE_VALID;
  constexpr UINT32 Shifts = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;
  constexpr UINT32 Controls = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;
  constexpr UINT32 Alts = EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED;
  constexpr UINT32 Logos = EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED;
  struct Case {
    UINT32 Actual;
    UINT32 Wanted;
    bool Match;
  };
  const Case cases[] = {
      {V | EFI_LEFT_SHIFT_PRESSED, V | Shifts, true},
      {V | EFI_RIGHT_SHIFT_PRESSED, V | Shifts, true},
      {V, V | Shifts, false},
      {V | EFI_LEFT_SHIFT_PRESSED, V | EFI_LEFT_SHIFT_PRESSED, true},
      {V | EFI_RIGHT_SHIFT_PRESSED, V | EFI_LEFT_SHIFT_PRESSED, false},  // one side wanted: that side only
      {EFI_LEFT_SHIFT_PRESSED, V | EFI_LEFT_SHIFT_PRESSED, true},        // the valid bit plays no part
      {V | EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_ALT_PRESSED, V | Controls | Alts, true},
      {V | EFI_RIGHT_CONTROL_PRESSED, V | Controls | Alts, false},
      {V | EFI_LEFT_LOGO_PRESSED, V | Logos, true},
      {V | EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_CONTROL_PRESSED, V | Shifts, false},  // an extra modifier
      {V | EFI_LEFT_SHIFT_PRESSED | EFI_MENU_KEY_PRESSED, V | Shifts | EFI_MENU_KEY_PRESSED, true},
      {V | EFI_LEFT_SHIFT_PRESSED, V | Shifts | EFI_SYS_REQ_PRESSED, false},
      {V, V, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CompareKeyShiftState(c.Actual, c.Wanted), c.Match) << std::hex << c.Actual << " vs " << c.Wanted;
}

}  // namespace
