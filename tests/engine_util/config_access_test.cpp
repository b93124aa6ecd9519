// The variable-backed Config Access pair against a scripted router: how a
// configuration reaches the variable, how the block grows, and what the
// caller hears when the write fails.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/util/config.h"
#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/strings.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

// Vendor GUID of the variable "Setup", as a configuration header spells it.
constexpr EFI_GUID kVendor = {0x04030201, 0x0605, 0x0807, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};
constexpr CHAR16 kHeader[] =
    u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=00530065007400750070&PATH=0101060000020305060003007fff0400";
constexpr UINT32 kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// A router whose ConfigToBlock and BlockToConfig are scripted by the test.
struct ScriptedRouter {
  EFI_HII_CONFIG_ROUTING_PROTOCOL Protocol{};
  std::function<EFI_STATUS(UINT8 *block, UINTN *size)> ToBlock;
  std::vector<UINTN> ToBlockSizes;  // the BlockSize each call was given
  std::vector<std::u16string> Requests;
  std::vector<UINT8> LastBlock;

  ScriptedRouter() {
    Protocol.ConfigToBlock = &ConfigToBlock;
    Protocol.BlockToConfig = &BlockToConfig;
  }

  static ScriptedRouter &Of(const EFI_HII_CONFIG_ROUTING_PROTOCOL *self) {
    return *reinterpret_cast<ScriptedRouter *>(const_cast<EFI_HII_CONFIG_ROUTING_PROTOCOL *>(self));
  }
  static EFI_STATUS EFIAPI ConfigToBlock(const EFI_HII_CONFIG_ROUTING_PROTOCOL *self, const CHAR16 *config,
                                         UINT8 *block, UINTN *size, EFI_STRING *progress) {
    ScriptedRouter &router = Of(self);
    router.ToBlockSizes.push_back(*size);
    *progress = const_cast<EFI_STRING>(config + StrLen(config));
    return router.ToBlock(block, size);
  }
  static EFI_STATUS EFIAPI BlockToConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL *self, const CHAR16 *request,
                                         const UINT8 *block, UINTN size, EFI_STRING *config, EFI_STRING *progress) {
    ScriptedRouter &router = Of(self);
    router.Requests.emplace_back(request);
    router.LastBlock.assign(block, block + size);
    *config = StrDuplicate(u"results");
    *progress = const_cast<EFI_STRING>(request + StrLen(request));
    return EFI_SUCCESS;
  }
};

class ConfigAccess : public UtilMachineTest {
 protected:
  void SetUp() override {
    UtilMachineTest::SetUp();
    Machine().RemoveFirmwareProtocol(gEfiHiiConfigRoutingProtocolGuid);
    EFI_HANDLE routerHandle = nullptr;
    ASSERT_EQ(BS()->InstallProtocolInterface(&routerHandle, &gEfiHiiConfigRoutingProtocolGuid, EFI_NATIVE_INTERFACE,
                                             &router_.Protocol),
              EFI_SUCCESS);
    // The controller the header's PATH names: PCI device 2, USB port 3.
    ASSERT_EQ(BS()->InstallProtocolInterface(&controller_, &gEfiDevicePathProtocolGuid, EFI_NATIVE_INTERFACE,
                                             controllerPath_.data()),
              EFI_SUCCESS);
  }

  void StoreSetup(std::vector<UINT8> data) {
    Machine().GetStore()->Set(u"Setup", kVendor, kAttributes, std::move(data));
  }

  EFI_STATUS Route(const std::u16string &configuration) {
    EFI_STRING progress = nullptr;
    return gVariableConfigAccess.RouteConfig(&gVariableConfigAccess, configuration.c_str(), &progress);
  }

  ScriptedRouter router_;
  EFI_HANDLE controller_ = nullptr;
  std::vector<UINT8> controllerPath_ = {0x01, 0x01, 0x06, 0x00, 0x00, 0x02, 0x03, 0x05,
                                        0x06, 0x00, 0x03, 0x00, 0x7F, 0xFF, 0x04, 0x00};
};

const std::u16string kConfiguration = std::u16string(kHeader) + u"&OFFSET=6&WIDTH=1&VALUE=aa";

// A router that needs `needed` bytes, reporting it with `status`, then sets
// byte 6.
std::function<EFI_STATUS(UINT8 *, UINTN *)> NeedsThenWrites(UINTN needed, EFI_STATUS status) {
  return [needed, status](UINT8 *block, UINTN *size) {
    if (*size < needed) {
      *size = needed;
      return status;
    }
    block[6] = 0xAA;
    *size = 7;  // the highest byte written, not the block's size
    return EFI_SUCCESS;
  };
}

TEST_F(ConfigAccess, GrowingTheBlockKeepsTheOldBytes) {
  for (const EFI_STATUS tooSmall : {EFI_DEVICE_ERROR, EFI_BUFFER_TOO_SMALL}) {
    SCOPED_TRACE(tooSmall);
    StoreSetup({1, 2, 3, 4});
    router_.ToBlock = NeedsThenWrites(8, tooSmall);
    router_.ToBlockSizes.clear();
    ASSERT_EQ(Route(kConfiguration), EFI_SUCCESS);
    EXPECT_EQ(Stored(u"Setup", kVendor), (std::vector<UINT8>{1, 2, 3, 4, 0, 0, 0xAA, 0}));
    EXPECT_EQ(router_.ToBlockSizes, (std::vector<UINTN>{4, 8}));
    EXPECT_EQ(Machine().GetStore()->Find(u"Setup", kVendor)->Attributes, kAttributes);
  }
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(ConfigAccess, MissingVariableStartsEmptyAndNonVolatile) {
  router_.ToBlock = [](UINT8 *block, UINTN *size) {
    if (block == nullptr) {
      *size = 8;
      return EFI_INVALID_PARAMETER;
    }
    block[6] = 0xAA;
    return EFI_SUCCESS;
  };
  ASSERT_EQ(Route(kConfiguration), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kVendor), (std::vector<UINT8>{0, 0, 0, 0, 0, 0, 0xAA, 0}));
  EXPECT_EQ(Machine().GetStore()->Find(u"Setup", kVendor)->Attributes,
            EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS);
}

TEST_F(ConfigAccess, RetriesOnlyWhileALargerSizeIsReported) {
  StoreSetup({1, 2, 3, 4});
  // A router that keeps failing without asking for more.
  router_.ToBlock = [](UINT8 *, UINTN *) { return EFI_DEVICE_ERROR; };
  EXPECT_EQ(Route(kConfiguration), EFI_DEVICE_ERROR);
  EXPECT_EQ(router_.ToBlockSizes.size(), 1u);
  // Other errors are passed on at once, and the variable keeps its bytes.
  router_.ToBlock = [](UINT8 *, UINTN *size) {
    *size = 64;
    return EFI_INVALID_PARAMETER;
  };
  EXPECT_EQ(Route(kConfiguration), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(u"Setup", kVendor), (std::vector<UINT8>{1, 2, 3, 4}));
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(ConfigAccess, ABlockLargerThanAnyVariableIsRefusedBeforeItIsAllocated) {
  StoreSetup({1, 2, 3, 4});
  constexpr UINTN kGigabyte = 1u << 30;
  router_.ToBlock = NeedsThenWrites(kGigabyte, EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(Route(kConfiguration), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(router_.ToBlockSizes.size(), 1u);
  EXPECT_EQ(Stored(u"Setup", kVendor), (std::vector<UINT8>{1, 2, 3, 4}));
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(ConfigAccess, FailedWriteIsReported) {
  StoreSetup({1, 2, 3, 4, 5, 6, 7, 8});
  router_.ToBlock = NeedsThenWrites(8, EFI_DEVICE_ERROR);
  Machine().Inject({.Service = "SetVariable", .Occurrence = 1, .Status = EFI_OUT_OF_RESOURCES});
  EXPECT_EQ(Route(kConfiguration), EFI_OUT_OF_RESOURCES);
  Machine().WriteProtectVariable(u"Setup", kVendor);
  EXPECT_EQ(Route(kConfiguration), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Stored(u"Setup", kVendor), (std::vector<UINT8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ConfigAccess, RouteRefusesBadHeaders) {
  router_.ToBlock = NeedsThenWrites(8, EFI_DEVICE_ERROR);
  EFI_STRING progress = reinterpret_cast<EFI_STRING>(1);
  EXPECT_EQ(gVariableConfigAccess.RouteConfig(&gVariableConfigAccess, nullptr, &progress), EFI_INVALID_PARAMETER);
  EXPECT_EQ(progress, nullptr);
  // A path that names no handle, and one whose first node is not a device.
  EXPECT_EQ(Route(u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=0053&PATH=0101060000097fff0400&OFFSET=0"),
            EFI_NOT_FOUND);
  EXPECT_EQ(Route(u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=0053&PATH=0601040000&OFFSET=0"), EFI_NOT_FOUND);
  EXPECT_EQ(Route(u"NAME=0053&PATH=7fff0400"), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(router_.ToBlockSizes.empty());
}

TEST_F(ConfigAccess, ExtractOfABareHeaderAsksForTheWholeVariable) {
  StoreSetup(std::vector<UINT8>(0x1c, 0x5A));
  const std::u16string request = kHeader;
  EFI_STRING progress = nullptr;
  EFI_STRING results = nullptr;
  ASSERT_EQ(gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, request.c_str(), &progress, &results),
            EFI_SUCCESS);
  ASSERT_EQ(router_.Requests.size(), 1u);
  EXPECT_EQ(router_.Requests[0], request + u"&OFFSET=0&WIDTH=1c");
  EXPECT_EQ(router_.LastBlock, std::vector<UINT8>(0x1c, 0x5A));
  EXPECT_EQ(progress, request.c_str() + request.size());
  EXPECT_EQ(std::u16string(results), u"results");
  FreePool(results);

  const std::u16string offsets = request + u"&OFFSET=2&WIDTH=4";
  ASSERT_EQ(gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, offsets.c_str(), &progress, &results),
            EFI_SUCCESS);
  EXPECT_EQ(router_.Requests.back(), offsets);
  FreePool(results);
}

TEST_F(ConfigAccess, ExtractRefusesWhatItCannotServe) {
  StoreSetup({1, 2});
  EFI_STRING progress = nullptr;
  EFI_STRING results = nullptr;
  const std::u16string other = std::u16string(kHeader) + u"&LABEL=3";
  EXPECT_EQ(gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, other.c_str(), &progress, &results),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(progress, other.c_str() + std::u16string(kHeader).size());
  EXPECT_EQ(gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, u"NAME=0053", &progress, &results),
            EFI_INVALID_PARAMETER);
  const std::u16string missing = u"GUID=0102030405060708090a0b0c0d0e0f10&NAME=0058&PATH=7fff0400";
  EXPECT_EQ(gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, missing.c_str(), &progress, &results),
            EFI_NOT_FOUND);
  EXPECT_EQ(progress, missing.c_str());
  EXPECT_TRUE(router_.Requests.empty());
  EXPECT_EQ(gVariableConfigAccess.Callback(&gVariableConfigAccess, EFI_BROWSER_ACTION_CHANGED, 1, 0, nullptr, nullptr),
            EFI_UNSUPPORTED);
}

}  // namespace
