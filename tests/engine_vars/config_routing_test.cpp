// HII config routing against a driver's store served here: the request the
// driver sees, the bytes that come back at their offsets, and the strings
// written.
#include <string>

#include "engine/core/variable_cache.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/config_routing.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "tests/engine_vars/vars_machine_test.h"

namespace {

constexpr UINT32 kStoreIndex = 16;
constexpr UINT16 kStoreSize = 0x40;
EFI_HANDLE gDriverHandle = nullptr;
const UINT8 kDriverPath[] = {0x01, 0x01, 0x06, 0x00, 0x02, 0x1F, 0x7F, 0xFF, 0x04, 0x00};

struct Served {
  std::u16string Request;
  std::u16string Routed;
  UINT32 ContextIndex = 0xFFFFFFFF;
  bool InCallback = false;
  std::u16string Results;  // empty: blocks of the store
  int Calls = 0;
} gServed;

UINT8 StoreByte(UINT32 offset) { return static_cast<UINT8>(offset * 3 + 1); }

std::u16string Hex(UINT64 value) {
  char text[20];
  snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(value));
  return std::u16string(text, text + strlen(text));
}
// A block's value the UEFI way: one number, byte 0 in the last two digits.
std::u16string Block(UINT32 offset, UINT32 width) {
  std::u16string out = u"&OFFSET=" + Hex(offset) + u"&WIDTH=" + Hex(width) + u"&VALUE=";
  for (UINT32 i = width; i-- > 0;) {
    char byte[3];
    snprintf(byte, sizeof(byte), "%02X", StoreByte(offset + i));
    out += char16_t(byte[0]);
    out += char16_t(byte[1]);
  }
  return out;
}

CHAR16 *PoolString(const std::u16string &text) {
  auto *out = static_cast<CHAR16 *>(AllocatePool((text.size() + 1) * sizeof(CHAR16)));
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return out;
}

EFI_STATUS EFIAPI GetPackageListHandle(const EFI_HII_DATABASE_PROTOCOL *, EFI_HII_HANDLE, EFI_HANDLE *driver) {
  *driver = gDriverHandle;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  ++gServed.Calls;
  gServed.Request = request;
  gServed.InCallback = gInFormCallback;
  if (const FormCallbackContext *context = CurrentCallbackContext()) gServed.ContextIndex = context->VariableIndex;
  *progress = nullptr;
  std::u16string header = gServed.Request.substr(0, gServed.Request.find(u"&OFFSET="));
  // The driver answers in two blocks: one starting before the request, one
  // running past its end.
  *results = PoolString(gServed.Results.empty() ? header + Block(0x0E, 4) + Block(0x12, 8) : gServed.Results);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *config, EFI_STRING *progress) {
  ++gServed.Calls;
  gServed.Routed = config;
  *progress = nullptr;
  return EFI_SUCCESS;
}

EFI_HII_DATABASE_PROTOCOL gDatabase{};
EFI_HII_CONFIG_ROUTING_PROTOCOL gRouting{};

class ConfigRoutingTest : public VarsTest {
 protected:
  void SetUp() override {
    VarsTest::SetUp();
    gServed = {};
    gDatabase.GetPackageListHandle = GetPackageListHandle;
    gRouting.ExtractConfig = ExtractConfig;
    gRouting.RouteConfig = RouteConfig;
    // The driver's store is scripted here, in place of the firmware's own.
    Machine().RemoveFirmwareProtocol(gEfiHiiDatabaseProtocolGuid);
    Machine().RemoveFirmwareProtocol(gEfiHiiConfigRoutingProtocolGuid);
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiHiiDatabaseProtocolGuid, EFI_NATIVE_INTERFACE, &gDatabase),
              EFI_SUCCESS);
    ASSERT_EQ(
        BS()->InstallProtocolInterface(&handle, &gEfiHiiConfigRoutingProtocolGuid, EFI_NATIVE_INTERFACE, &gRouting),
        EFI_SUCCESS);
    gDriverHandle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&gDriverHandle, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                                             const_cast<UINT8 *>(kDriverPath)),
              EFI_SUCCESS);
    VariableInfo *store = SetupVariableInfo(kStoreIndex);
    store->HiiHandle = 0x1234;
    store->Size = kStoreSize;
  }

  std::u16string Header() {
    std::u16string out = u"GUID=";
    const auto *guid = reinterpret_cast<const UINT8 *>(&Info(kStoreIndex).VendorGuid);
    char byte[5];
    for (int i = 0; i < 16; ++i) {
      snprintf(byte, sizeof(byte), "%02x", guid[i]);
      out += std::u16string(byte, byte + 2);
    }
    out += u"&NAME=";
    for (char16_t c : NameOf(kStoreIndex)) {
      snprintf(byte, sizeof(byte), "%04x", c);
      out += std::u16string(byte, byte + 4);
    }
    return out +
           u"&PATH=0101060002"
           u"1f7fff0400";
  }
};

TEST_F(ConfigRoutingTest, ReadReturnsExactlyTheRequestedBytesEachBlockAtItsOffset) {
  UINT8 *bytes = nullptr;
  ASSERT_EQ(ReadBufferStorage(kStoreIndex, &bytes, 0x10, 6), EFI_SUCCESS);
  EXPECT_EQ(gServed.Request, Header() + u"&OFFSET=10&WIDTH=6");
  std::vector<UINT8> expected;
  for (UINT32 offset = 0x10; offset < 0x16; ++offset) expected.push_back(StoreByte(offset));
  EXPECT_EQ(std::vector<UINT8>(bytes, bytes + 6), expected);
  FreePool(bytes);
  // The driver sees its own store as the one being read.
  EXPECT_EQ(gServed.ContextIndex, kStoreIndex);
  EXPECT_TRUE(gServed.InCallback);
  EXPECT_FALSE(gInFormCallback);
  EXPECT_EQ(CurrentCallbackContext(), nullptr);
}

TEST_F(ConfigRoutingTest, TheCacheReadsAStoreWholeAndBytesNoBlockCarriedAreZero) {
  UINT64 size = 0;
  UINT8 *value = ReadVariableByIndex(kStoreIndex, &size);
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(size, kStoreSize);
  EXPECT_EQ(gServed.Request, Header() + u"&OFFSET=0&WIDTH=40");
  for (UINT32 offset = 0; offset < kStoreSize; ++offset)
    EXPECT_EQ(value[offset], offset >= 0x0E && offset < 0x1A ? StoreByte(offset) : 0) << offset;
  FreePool(value);
}

TEST_F(ConfigRoutingTest, ResultsWithoutTheirElementsAreNotFound) {
  for (const std::u16string &results :
       {Header() + u"&OFFSET=0&WIDTH=2", Header().substr(0, 30), std::u16string(u"NAME=0041&PATH=00")}) {
    gServed.Results = results;
    UINT8 *bytes = nullptr;
    EXPECT_EQ(ReadBufferStorage(kStoreIndex, &bytes, 0, 2), EFI_NOT_FOUND);
    EXPECT_EQ(bytes, nullptr);
  }
}

TEST_F(ConfigRoutingTest, WritesSendTheWholeStoreAsPeersExpectIt) {
  const UINT8 data[3] = {0xAB, 0xCD, 0x01};
  ASSERT_EQ(WriteBufferStorage(kStoreIndex, data, 3), EFI_SUCCESS);
  EXPECT_EQ(gServed.Routed, Header() + u"&OFFSET=0&WIDTH=3&VALUE=01CDAB");

  VariableInfo *store = SetupVariableInfo(kStoreIndex);
  store->Flags |= variable_flags::kNameValue;
  ASSERT_EQ(WriteBufferStorage(kStoreIndex, data, 2), EFI_SUCCESS);
  EXPECT_EQ(gServed.Routed, Header() + u"&" + NameOf(kStoreIndex) + u"=CDAB&");

  // The network driver's own store is never written.
  const EFI_GUID undi = {0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};
  store->VendorGuid = undi;
  const char16_t name[] = u"UndiNVData";
  std::fill(std::begin(store->Name), std::end(store->Name), 0);
  std::copy(std::begin(name), std::end(name), store->Name);
  gServed.Calls = 0;
  EXPECT_EQ(WriteBufferStorage(kStoreIndex, data, 3), EFI_SUCCESS);
  EXPECT_EQ(gServed.Calls, 0);
}

}  // namespace
