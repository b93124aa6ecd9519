// The key-code protocol over the console's extended input: typed keys come
// out as the core's 20-byte records.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "reference_board/key_code/key_code.h"
#include "tests/firmware/firmware_test.h"

namespace {

class KeyCode : public FirmwareTest {
 protected:
  CORE_KEY_CODE_PROTOCOL *Protocol() {
    return static_cast<CORE_KEY_CODE_PROTOCOL *>(Machine().Interface(ST()->ConsoleInHandle, gCoreKeyCodeProtocolGuid));
  }

  static std::array<UINT8, 20> Bytes(const KeyRecord &record) {
    std::array<UINT8, 20> bytes{};
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
  }
};

TEST_F(KeyCode, TypedKeyArrivesAsTwentyByteRecord) {
  Machine().AttachTextInput();
  ASSERT_EQ(Machine().StartImage(nullptr, KeyCodeEntry), EFI_SUCCESS);
  CORE_KEY_CODE_PROTOCOL *keys = Protocol();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(BS()->CheckEvent(keys->WaitForKey), EFI_NOT_READY);

  Machine().TypeKey(SCAN_F2, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED);
  EXPECT_EQ(BS()->CheckEvent(keys->WaitForKey), EFI_SUCCESS);
  KeyRecord record{};
  ASSERT_EQ(keys->ReadKey(keys, &record), EFI_SUCCESS);
  // Scan code, character, shift state (little-endian), toggle state, then
  // the bytes the core passes through.
  const std::array<UINT8, 20> expected = {0x0C, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x80};
  std::array<UINT8, 20> actual = Bytes(record);
  actual[8] = 0;  // the toggle state is the console's to report
  EXPECT_EQ(actual, expected);

  Machine().TypeKey(SCAN_NULL, u'a');
  ASSERT_EQ(keys->ReadKey(keys, &record), EFI_SUCCESS);
  EXPECT_EQ(record.ScanCode, SCAN_NULL);
  EXPECT_EQ(record.UnicodeChar, u'a');
  EXPECT_EQ(keys->ReadKey(keys, &record), EFI_NOT_READY);
}

TEST_F(KeyCode, BareShiftGivesTheExposedStateAndNoKey) {
  Machine().AttachTextInput();
  ASSERT_EQ(Machine().StartImage(nullptr, KeyCodeEntry), EFI_SUCCESS);
  CORE_KEY_CODE_PROTOCOL *keys = Protocol();
  ASSERT_NE(keys, nullptr);
  Machine().TypeKey(SCAN_NULL, 0, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  KeyRecord record{};
  ASSERT_EQ(keys->ReadKey(keys, &record), EFI_SUCCESS);
  EXPECT_EQ(record.ScanCode, SCAN_NULL);
  EXPECT_EQ(record.UnicodeChar, 0);
  EXPECT_EQ(record.ShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  EXPECT_TRUE(record.ToggleState & EFI_KEY_STATE_EXPOSED);
}

TEST_F(KeyCode, ConsoleInputThatArrivesLaterGetsTheProtocol) {
  ASSERT_EQ(Machine().StartImage(nullptr, KeyCodeEntry), EFI_SUCCESS);
  EXPECT_TRUE(Machine().HandlesWith(gCoreKeyCodeProtocolGuid).empty());
  Machine().AttachTextInput();
  CORE_KEY_CODE_PROTOCOL *keys = Protocol();
  ASSERT_NE(keys, nullptr);
  Machine().TypeKey(SCAN_ESC, 0);
  KeyRecord record{};
  ASSERT_EQ(keys->ReadKey(keys, &record), EFI_SUCCESS);
  EXPECT_EQ(record.ScanCode, SCAN_ESC);
  EXPECT_EQ(Machine().ProtocolNotifications(), 0u);
}

}  // namespace
