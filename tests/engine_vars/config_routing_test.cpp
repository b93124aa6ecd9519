// HII config routing against a driver's store served here: the request the
// driver sees, the bytes that come back at their offsets, the driver's own
// answers for name/value stores and refused names, and the strings written.
#include <string>

#include "engine/core/variable_cache.h"
#include "engine/forms/callback_context.h"
#include "engine/forms/config_routing.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"
#include "tests/engine_vars/vars_machine_test.h"
#include "tests/firmware/hii.h"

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

// The driver's own Config Access, asked for name/value stores and, with no
// request, for all of its configuration.
struct DriverAnswer {
  std::u16string Request;
  bool AskedForAll = false;
  EFI_STATUS Status = EFI_SUCCESS;
  std::u16string Results;
  std::u16string Routed;
} gDriver;

EFI_STATUS EFIAPI DriverExtract(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *results) {
  if (request == nullptr)
    gDriver.AskedForAll = true;
  else
    gDriver.Request = request;
  *progress = const_cast<CHAR16 *>(request);
  if (EFI_ERROR(gDriver.Status)) return gDriver.Status;
  *results = PoolString(gDriver.Results);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DriverRoute(const EFI_HII_CONFIG_ACCESS_PROTOCOL *, const CHAR16 *config, EFI_STRING *progress) {
  gDriver.Routed = config;
  *progress = const_cast<CHAR16 *>(config) + gDriver.Routed.size();
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gDriverAccess{DriverExtract, nullptr, nullptr};

// Routing that finds no store by the name the forms give it.
EFI_STATUS EFIAPI RefuseExtract(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *request, EFI_STRING *progress,
                                EFI_STRING *) {
  gServed.Request = request;
  *progress = const_cast<CHAR16 *>(request);
  return EFI_NOT_FOUND;
}

// Routing that takes writes only under the driver's own name "A".
EFI_STATUS EFIAPI RouteOnlyTheDriversName(const EFI_HII_CONFIG_ROUTING_PROTOCOL *, const CHAR16 *config,
                                          EFI_STRING *progress) {
  ++gServed.Calls;
  gServed.Routed = config;
  *progress = const_cast<CHAR16 *>(config);
  return gServed.Routed.find(u"&NAME=0041&") == std::u16string::npos ? EFI_NOT_FOUND : EFI_SUCCESS;
}
EFI_HII_DATABASE_PROTOCOL gDatabase{};
EFI_HII_CONFIG_ROUTING_PROTOCOL gRouting{};

class ConfigRoutingTest : public VarsTest {
 protected:
  void SetUp() override {
    VarsTest::SetUp();
    gServed = {};
    gDriver = {};
    gDriverAccess = {DriverExtract, nullptr, nullptr};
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
    ASSERT_EQ(BS()->InstallProtocolInterface(&gDriverHandle, &gEfiHiiConfigAccessProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &gDriverAccess),
              EFI_SUCCESS);
    VariableInfo *store = SetupVariableInfo(kStoreIndex);
    store->HiiHandle = 0x1234;
    store->Size = kStoreSize;
  }

  // The store's header; a name/value store's is unnamed.
  std::u16string Header(bool named = true) {
    std::u16string out = u"GUID=";
    const auto *guid = reinterpret_cast<const UINT8 *>(&Info(kStoreIndex).VendorGuid);
    char byte[5];
    for (int i = 0; i < 16; ++i) {
      snprintf(byte, sizeof(byte), "%02x", guid[i]);
      out += std::u16string(byte, byte + 2);
    }
    out += u"&NAME=";
    for (char16_t c : named ? NameOf(kStoreIndex) : std::u16string()) {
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
  EXPECT_EQ(gServed.Routed, Header(false) + u"&" + NameOf(kStoreIndex) + u"=CDAB&");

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

TEST_F(ConfigRoutingTest, OnlyTheCurrentConfigurationGivesTheBytesNotTheDefaultsAppendedToIt) {
  // Drivers append their default configurations, each with its own header.
  gServed.Results = Header() + u"&OFFSET=0&WIDTH=2&VALUE=BEEF" + u"&" + Header() +
                    u"&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=00&OFFSET=1&WIDTH=1&VALUE=11";
  UINT8 *bytes = nullptr;
  ASSERT_EQ(ReadBufferStorage(kStoreIndex, &bytes, 0, 2), EFI_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(bytes, bytes + 2), (std::vector<UINT8>{0xEF, 0xBE}));
  FreePool(bytes);
}

// A driver that refuses the name its forms give the store may still hand
// the store out, under a name of its own, among all of its configuration.
TEST_F(ConfigRoutingTest, AStoreRefusedByNameIsReadAndWrittenWhereTheDriverKeepsIt) {
  gRouting.ExtractConfig = RefuseExtract;
  const std::u16string header = Header();
  const std::u16string otherGuid = u"GUID=00112233445566778899aabbccddeeff" + header.substr(37);
  const std::u16string ownName = header.substr(0, header.find(u"&NAME=")) + u"&NAME=0041&PATH=01010600021f7fff0400";
  struct Case {
    const char *What;
    std::u16string Export;
    EFI_STATUS Status;
  } cases[] = {
      {"the only configuration of the GUID, with its defaults after it",
       otherGuid + u"&OFFSET=0&WIDTH=2&VALUE=9999&" + ownName + u"&OFFSET=0&WIDTH=2&VALUE=1234&" + ownName +
           u"&ALTCFG=0000&OFFSET=0&WIDTH=2&VALUE=0000",
       EFI_SUCCESS},
      {"the one of the store's own name among two",
       ownName + u"&OFFSET=0&WIDTH=2&VALUE=9999&" + header + u"&OFFSET=0&WIDTH=2&VALUE=1234", EFI_SUCCESS},
      {"two of the GUID under other names",
       ownName + u"&OFFSET=0&WIDTH=2&VALUE=9999&" + ownName + u"&OFFSET=0&WIDTH=2&VALUE=8888", EFI_NOT_FOUND},
      {"none of the GUID", otherGuid + u"&OFFSET=0&WIDTH=2&VALUE=1234", EFI_NOT_FOUND},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    gDriver = {};
    gDriver.Results = c.Export;
    UINT8 *bytes = nullptr;
    ASSERT_EQ(ReadBufferStorage(kStoreIndex, &bytes, 0, 2), c.Status);
    EXPECT_TRUE(gDriver.AskedForAll);
    if (c.Status != EFI_SUCCESS) {
      EXPECT_EQ(bytes, nullptr);
      continue;
    }
    EXPECT_EQ(std::vector<UINT8>(bytes, bytes + 2), (std::vector<UINT8>{0x34, 0x12}));
    FreePool(bytes);
  }
  // A write goes where the driver keeps the store.
  gDriver = {};
  gDriver.Results = ownName + u"&OFFSET=0&WIDTH=2&VALUE=9999";
  gRouting.RouteConfig = RouteOnlyTheDriversName;
  const UINT8 data[2] = {0x34, 0x12};
  gServed.Calls = 0;
  ASSERT_EQ(WriteBufferStorage(kStoreIndex, data, 2), EFI_SUCCESS);
  EXPECT_EQ(gServed.Calls, 2);
  EXPECT_EQ(gServed.Routed, ownName + u"&OFFSET=0&WIDTH=2&VALUE=1234");
  gDriver.Results = otherGuid + u"&OFFSET=0&WIDTH=2&VALUE=9999";
  EXPECT_EQ(WriteBufferStorage(kStoreIndex, data, 2), EFI_NOT_FOUND);

  // A driver that gives nothing at all leaves the store unread.
  gDriver = {};
  gDriver.Status = EFI_INVALID_PARAMETER;
  UINT8 *bytes = nullptr;
  EXPECT_EQ(ReadBufferStorage(kStoreIndex, &bytes, 0, 2), EFI_NOT_FOUND);
  EXPECT_EQ(bytes, nullptr);
}

TEST_F(ConfigRoutingTest, ANameValueReadAsksTheDriverForTheNameUnderAnUnnamedHeader) {
  VariableInfo *store = SetupVariableInfo(kStoreIndex);
  store->Flags |= variable_flags::kNameValue;
  const std::u16string name = NameOf(kStoreIndex);
  gDriver.Results = Header(false) + u"&" + name + u"=00410042";
  UINT8 *value = nullptr;
  ASSERT_EQ(ReadBufferStorage(kStoreIndex, &value, 0, 16), EFI_SUCCESS);
  EXPECT_EQ(gDriver.Request, Header(false) + u"&" + name);
  EXPECT_EQ(gServed.Calls, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(value)), u"AB");
  FreePool(value);

  // A driver that does not hand the value out: the question starts empty.
  gDriver.Status = EFI_UNSUPPORTED;
  ASSERT_EQ(ReadBufferStorage(kStoreIndex, &value, 0, 16), EFI_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(value, value + 16), std::vector<UINT8>(16, 0));
  FreePool(value);
  // Those empty bytes are not the driver's value: a save leaves it alone.
  gDriver.Routed.clear();
  gServed.Routed.clear();
  gDriverAccess.RouteConfig = DriverRoute;
  const UINT8 data[2] = {0x34, 0x12};
  EXPECT_EQ(WriteVariableByIndex(kStoreIndex, data, sizeof(data)), EFI_SUCCESS);
  EXPECT_TRUE(gDriver.Routed.empty());
  EXPECT_TRUE(gServed.Routed.empty());
  // Any other refusal is a failed read.
  gDriver.Status = EFI_NOT_FOUND;
  value = nullptr;
  EXPECT_EQ(ReadBufferStorage(kStoreIndex, &value, 0, 16), EFI_NOT_FOUND);
  EXPECT_EQ(value, nullptr);
}

// Written through the platform's routing, which is strict about the header.
TEST_F(ConfigRoutingTest, ANameValueWriteIsTakenByTheFirmwaresRouting) {
  Machine().RemoveFirmwareProtocol(gEfiHiiConfigRoutingProtocolGuid);
  EFI_HII_CONFIG_ROUTING_PROTOCOL firmware{};
  sim::FillConfigRouting(firmware);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(BS()->InstallProtocolInterface(&handle, &gEfiHiiConfigRoutingProtocolGuid, EFI_NATIVE_INTERFACE, &firmware),
            EFI_SUCCESS);
  gDriverAccess.RouteConfig = DriverRoute;
  VariableInfo *store = SetupVariableInfo(kStoreIndex);
  store->Flags |= variable_flags::kNameValue;
  const UINT8 data[2] = {0x34, 0x12};
  EXPECT_EQ(WriteBufferStorage(kStoreIndex, data, 2), EFI_SUCCESS);
  EXPECT_EQ(gDriver.Routed, Header(false) + u"&" + NameOf(kStoreIndex) + u"=1234&");
}

}  // namespace
