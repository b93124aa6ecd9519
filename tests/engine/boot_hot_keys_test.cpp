// Key#### boot hot keys read from the variable store: the Boot#### CRC
// check, short and multi-key variables, the modifier bits and the name walk.
#include "engine/forms/boot_hot_keys.h"

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine_setup_variable.h"
#include "platform/uefi/protocols/console.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr UINT32 kNonVolatile =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

std::vector<UINT8> BootOption(const std::u16string &description) {
  std::vector<UINT8> bytes = {1, 0, 0, 0, 4, 0};  // active, path list of 4 bytes
  for (char16_t c : description + u'\0') {
    bytes.push_back(static_cast<UINT8>(c));
    bytes.push_back(static_cast<UINT8>(c >> 8));
  }
  for (UINT8 b : {0x7F, 0xFF, 0x04, 0x00}) bytes.push_back(b);  // end of the device path
  return bytes;
}

UINT32 Crc(const std::vector<UINT8> &bytes) {
  return static_cast<UINT32>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

void Put(std::vector<UINT8> &out, UINT64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<UINT8>(value >> (8 * i)));
}

struct InputKey {
  UINT16 Scan;
  CHAR16 Character;
};

std::vector<UINT8> KeyOption(UINT32 modifiers, UINT32 crc, UINT16 option, const std::vector<InputKey> &keys) {
  std::vector<UINT8> bytes;
  Put(bytes, modifiers | (static_cast<UINT32>(keys.size()) << 30), 4);
  Put(bytes, crc, 4);
  Put(bytes, option, 2);
  for (const InputKey &key : keys) {
    Put(bytes, key.Scan, 2);
    Put(bytes, key.Character, 2);
  }
  return bytes;
}

class BootHotKeys : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    store().Set(u"Boot0003", gEfiGlobalVariableGuid, kNonVolatile, option3_);
  }
  void TearDown() override {
    FreeBootKeyOptions();
    UtilMachineTest::TearDown();
  }
  sim::Store &store() { return *Machine().GetStore(); }
  void SetKey(const std::u16string &name, std::vector<UINT8> value) {
    store().Set(name, gEfiGlobalVariableGuid, kNonVolatile, std::move(value));
  }

  std::vector<UINT8> option3_ = BootOption(u"USB stick");
};

TEST_F(BootHotKeys, KeyWhoseOptionHasTheRecordedCrcGivesARecord) {
  SetKey(u"Key0000", KeyOption(1u << 9 | 1u << 10, Crc(option3_), 3, {{SCAN_F12, 0}}));
  ParseKeyOptionVariable(u"Key0000");
  ASSERT_EQ(gBootKeyOptions.Count, 1u);
  const BootKeyOption &record = gBootKeyOptions.Records[0];
  EXPECT_EQ(record.ScanCode, SCAN_F12);
  EXPECT_EQ(record.Character, 0);
  EXPECT_EQ(record.ShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED |
                                   EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED);
  EXPECT_EQ(record.BootOption, 3);
  EXPECT_EQ(record.BootOptionCrc, Crc(option3_));
}

TEST_F(BootHotKeys, ModifierBitsMapToBothSidesOfEachPair) {
  struct Case {
    UINT32 KeyData;
    UINT32 Shift;
  };
  const Case cases[] = {
      {1u << 8, EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED},
      {1u << 11, EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED},
      {1u << 12, EFI_MENU_KEY_PRESSED},
      {1u << 13, EFI_SYS_REQ_PRESSED},
      {0, 0},
  };
  for (const Case &c : cases) {
    FreeBootKeyOptions();
    SetKey(u"Key0001", KeyOption(c.KeyData, Crc(option3_), 3, {{0, u'b'}}));
    ParseKeyOptionVariable(u"Key0001");
    ASSERT_EQ(gBootKeyOptions.Count, 1u) << c.KeyData;
    EXPECT_EQ(gBootKeyOptions.Records[0].ShiftState, EFI_SHIFT_STATE_VALID | c.Shift) << c.KeyData;
  }
}

TEST_F(BootHotKeys, UnusableKeyOptionsAddNoRecord) {
  std::vector<UINT8> whole = KeyOption(0, Crc(option3_), 3, {{SCAN_F11, 0}});
  struct Case {
    const char *What;
    std::vector<UINT8> Value;
  };
  const Case cases[] = {
      {"CRC of another option", KeyOption(0, Crc(BootOption(u"Disk")), 3, {{SCAN_F11, 0}})},
      {"no such Boot####", KeyOption(0, Crc(option3_), 9, {{SCAN_F11, 0}})},
      {"cut inside the header", std::vector<UINT8>(whole.begin(), whole.begin() + 8)},
      {"count says one key, none stored", std::vector<UINT8>(whole.begin(), whole.begin() + 10)},
      {"half a key", std::vector<UINT8>(whole.begin(), whole.begin() + 12)},
      {"two keys in sequence", KeyOption(0, Crc(option3_), 3, {{SCAN_F11, 0}, {SCAN_F12, 0}})},
      {"no key", KeyOption(0, Crc(option3_), 3, {})},
  };
  for (const Case &c : cases) {
    SetKey(u"Key0002", c.Value);
    ParseKeyOptionVariable(u"Key0002");
    EXPECT_EQ(gBootKeyOptions.Count, 0u) << c.What;
  }
}

TEST_F(BootHotKeys, LoadingWalksOnlyKeyVariablesOfTheGlobalNamespaceAndMarksSupport) {
  SetKey(u"Key0000", KeyOption(0, Crc(option3_), 3, {{SCAN_F11, 0}}));
  SetKey(u"Key00a1", KeyOption(0, Crc(option3_), 3, {{SCAN_F12, 0}}));
  SetKey(u"Key0002", KeyOption(0, 0x12345678, 3, {{SCAN_F10, 0}}));
  SetKey(u"Key00011", KeyOption(0, Crc(option3_), 3, {{SCAN_F9, 0}}));  // eight characters
  SetKey(u"KeyXY00", KeyOption(0, Crc(option3_), 3, {{SCAN_F8, 0}}));   // not hexadecimal
  store().Set(u"Key0003", kEngineSetupVariableGuid, kNonVolatile, KeyOption(0, Crc(option3_), 3, {{SCAN_F7, 0}}));
  LoadBootOptionHotKeys();

  std::vector<UINT16> scans;
  for (UINTN i = 0; i < gBootKeyOptions.Count; ++i) scans.push_back(gBootKeyOptions.Records[i].ScanCode);
  std::sort(scans.begin(), scans.end());
  EXPECT_EQ(scans, (std::vector<UINT16>{SCAN_F11, SCAN_F12}));
  EXPECT_EQ(gBootKeyOptions.Capacity, gBootKeyOptions.Count);

  const std::vector<UINT8> support = Stored(u"BootOptionSupport", gEfiGlobalVariableGuid);
  ASSERT_EQ(support.size(), 4u);
  EXPECT_EQ(support[0] & 1, 1);
}

TEST_F(BootHotKeys, LoadingKeepsOtherSupportBitsAndTheVariablesAttributes) {
  store().Set(u"BootOptionSupport", gEfiGlobalVariableGuid, kNonVolatile, {0x12, 0, 0, 0});
  LoadBootOptionHotKeys();
  const sim::StoredVariable *support = store().Find(u"BootOptionSupport", gEfiGlobalVariableGuid);
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->Attributes, kNonVolatile);
  EXPECT_EQ(support->Data, (std::vector<UINT8>{0x13, 0, 0, 0}));
}

}  // namespace
