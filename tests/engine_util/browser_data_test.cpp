// A whole variable block written into the Form Browser's edit buffer: the
// request made from what the browser holds, the block's values sent back,
// and every failure on the way passed to the caller.
#include <string>
#include <vector>

#include "engine/core/util/config.h"
#include "platform/strings.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kVendor = {0x7C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};
constexpr CHAR16 kName[] = u"Setup";

// The edit buffer of one variable, scripted by the test. It lives for the
// whole process, since the library keeps the interface it located.
struct ScriptedBrowser {
  EFI_FORM_BROWSER2_PROTOCOL Protocol{};
  std::u16string Held;  // the browser's text for the variable
  EFI_STATUS FirstRetrieve = EFI_BUFFER_TOO_SMALL;
  EFI_STATUS SecondRetrieve = EFI_SUCCESS;
  EFI_STATUS StoreStatus = EFI_SUCCESS;
  int Retrieves = 0;
  std::vector<std::u16string> Stored;
  std::vector<UINTN> StoredSizes;
};
ScriptedBrowser gBrowser;

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL *, UINTN *size, EFI_STRING data, BOOLEAN retrieve,
                                  const EFI_GUID *guid, const CHAR16 *name) {
  EXPECT_TRUE(guid != nullptr && *guid == kVendor);
  EXPECT_EQ(std::u16string(name), kName);
  if (!retrieve) {
    gBrowser.Stored.emplace_back(data);
    gBrowser.StoredSizes.push_back(*size);
    return gBrowser.StoreStatus;
  }
  const UINTN needed = (gBrowser.Held.size() + 1) * sizeof(CHAR16);
  if (++gBrowser.Retrieves == 1) {
    EXPECT_EQ(*size, 0u);
    EXPECT_EQ(data, nullptr);
    *size = needed;
    return gBrowser.FirstRetrieve;
  }
  if (EFI_ERROR(gBrowser.SecondRetrieve)) return gBrowser.SecondRetrieve;
  EXPECT_GE(*size, needed);
  std::copy(gBrowser.Held.c_str(), gBrowser.Held.c_str() + gBrowser.Held.size() + 1, data);
  *size = needed;
  return EFI_SUCCESS;
}

class BrowserData : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    gBrowser = ScriptedBrowser{};
    gBrowser.Protocol.BrowserCallback = BrowserCallback;
    gBrowser.Held = u"OFFSET=0000&WIDTH=0002&VALUE=0000&OFFSET=0004&WIDTH=0001&VALUE=00";
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiFormBrowser2ProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &gBrowser.Protocol),
              EFI_SUCCESS);
  }
  EFI_STATUS Write() { return HiiSetBrowserData(sizeof block_, block_, &kVendor, kName); }

  const UINT8 block_[5] = {0xAA, 0xBB, 0x11, 0x22, 0xCC};
};

TEST_F(BrowserData, BlockValuesReplaceWhatTheBrowserHolds) {
  const size_t blocks = Machine().LivePoolBlocks();
  ASSERT_EQ(Write(), EFI_SUCCESS);
  // The machine's router spells the block's bytes as numbers, highest first.
  const std::u16string expected =
      u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00"
      u"&OFFSET=0000&WIDTH=0002&VALUE=bbaa&OFFSET=0004&WIDTH=0001&VALUE=cc";
  ASSERT_EQ(gBrowser.Stored.size(), 1u);
  EXPECT_EQ(gBrowser.Stored[0], expected);
  EXPECT_EQ(gBrowser.StoredSizes[0], (expected.size() + 1) * sizeof(CHAR16));
  EXPECT_EQ(Machine().LivePoolBlocks(), blocks);
}

TEST_F(BrowserData, FailuresAreReturnedAndNothingIsStored) {
  struct Case {
    const char *What;
    EFI_STATUS FirstRetrieve, SecondRetrieve;
    std::u16string Held;
    EFI_STATUS Expected;
  } cases[] = {
      {"variable unknown to the browser", EFI_NOT_FOUND, EFI_SUCCESS, u"OFFSET=0&WIDTH=1&VALUE=00", EFI_NOT_FOUND},
      {"empty edit buffer answered", EFI_SUCCESS, EFI_SUCCESS, u"OFFSET=0&WIDTH=1&VALUE=00", EFI_SUCCESS},
      {"second read fails", EFI_BUFFER_TOO_SMALL, EFI_DEVICE_ERROR, u"OFFSET=0&WIDTH=1&VALUE=00", EFI_DEVICE_ERROR},
      // The router cannot read bytes 4 to 7 of a five-byte block.
      {"request beyond the block", EFI_BUFFER_TOO_SMALL, EFI_SUCCESS, u"OFFSET=4&WIDTH=4&VALUE=00000000",
       EFI_DEVICE_ERROR},
      {"malformed browser text", EFI_BUFFER_TOO_SMALL, EFI_SUCCESS, u"OFFSET=zz&WIDTH=1", EFI_INVALID_PARAMETER},
  };
  for (const Case &c : cases) {
    const size_t blocks = Machine().LivePoolBlocks();
    gBrowser.Retrieves = 0;
    gBrowser.FirstRetrieve = c.FirstRetrieve;
    gBrowser.SecondRetrieve = c.SecondRetrieve;
    gBrowser.Held = c.Held;
    EXPECT_EQ(Write(), c.Expected) << c.What;
    EXPECT_TRUE(gBrowser.Stored.empty()) << c.What;
    EXPECT_EQ(Machine().LivePoolBlocks(), blocks) << c.What;
  }
}

TEST_F(BrowserData, StoreFailureIsReturned) {
  gBrowser.StoreStatus = EFI_ACCESS_DENIED;
  EXPECT_EQ(Write(), EFI_ACCESS_DENIED);
  EXPECT_EQ(gBrowser.Stored.size(), 1u);
}

TEST_F(BrowserData, MissingBrowserOrRouterIsNotFound) {
  Machine().RemoveFirmwareProtocol(gEfiHiiConfigRoutingProtocolGuid);
  EXPECT_EQ(Write(), EFI_NOT_FOUND);
  EXPECT_EQ(gBrowser.Retrieves, 0);
}

}  // namespace
