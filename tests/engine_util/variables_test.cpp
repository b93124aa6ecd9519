// Variable reads with buffer growth, and the platform language they feed.
#include <string>
#include <vector>

#include "engine/core/util/hii_strings.h"
#include "engine/core/util/variables.h"
#include "platform/pool.h"
#include "tests/engine_util/util_machine_test.h"

namespace {

constexpr EFI_GUID kVendor = {0x5E7A1C3D, 0x1D2E, 0x4F60, {0x91, 0x0A, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
constexpr UINT32 kAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

class Variables : public UtilMachineTest {
 protected:
  void Store(std::u16string_view name, const EFI_GUID &guid, std::vector<UINT8> data) {
    Machine().GetStore()->Set(name, guid, kAttributes, std::move(data));
  }
  void StoreText(std::u16string_view name, const std::string &text) {
    Store(name, gEfiGlobalVariableGuid, std::vector<UINT8>(text.begin(), text.end()));
  }
};

TEST_F(Variables, ReadVariableAllocAddsAZeroByte) {
  Store(u"Five", kVendor, {'h', 'e', 'l', 'l', 'o'});
  UINTN size = 0;
  UINT32 attributes = 0;
  PoolPtr<UINT8> data(static_cast<UINT8 *>(ReadVariableAlloc(u"Five", &kVendor, &attributes, &size)));
  ASSERT_TRUE(data);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(attributes, kAttributes);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(data.get())), "hello");
  EXPECT_EQ(data[5], 0);

  size = 0;
  EXPECT_EQ(ReadVariableAlloc(u"Missing", &kVendor, nullptr, &size), nullptr);
  data.reset();
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(Variables, ReadVariableAllocFreesItsBufferWhenTheSecondReadFails) {
  Store(u"Five", kVendor, {1, 2, 3, 4, 5});
  Machine().Inject({.Service = "GetVariable", .Occurrence = 2, .Status = EFI_DEVICE_ERROR});
  UINTN size = 0;
  EXPECT_EQ(ReadVariableAlloc(u"Five", &kVendor, nullptr, &size), nullptr);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(Variables, ReadVariableIntoReplacesATooSmallBuffer) {
  Store(u"Ten", kVendor, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  void *buffer = AllocatePool(2);
  UINTN size = 2;
  ASSERT_EQ(ReadVariableInto(u"Ten", &kVendor, nullptr, &size, &buffer), EFI_SUCCESS);
  ASSERT_EQ(size, 10u);
  const auto *bytes = static_cast<const UINT8 *>(buffer);
  EXPECT_EQ(std::vector<UINT8>(bytes, bytes + size), (std::vector<UINT8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A buffer that fits is used as it is.
  void *held = buffer;
  ASSERT_EQ(ReadVariableInto(u"Ten", &kVendor, nullptr, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(buffer, held);
  FreePool(buffer);

  // With no buffer held, whatever size the caller left is ignored.
  void *none = nullptr;
  size = 1000;
  ASSERT_EQ(ReadVariableInto(u"Ten", &kVendor, nullptr, &size, &none), EFI_SUCCESS);
  EXPECT_EQ(size, 10u);
  FreePool(none);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(Variables, ReadVariableIntoReportsErrors) {
  Store(u"Ten", kVendor, std::vector<UINT8>(10, 7));
  void *buffer = nullptr;
  UINTN size = 0;
  EXPECT_EQ(ReadVariableInto(u"Missing", &kVendor, nullptr, &size, &buffer), EFI_NOT_FOUND);
  EXPECT_EQ(buffer, nullptr);
  Machine().Inject({.Service = "AllocatePool", .Occurrence = 1, .Status = EFI_OUT_OF_RESOURCES});
  EXPECT_EQ(ReadVariableInto(u"Ten", &kVendor, nullptr, &size, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

TEST_F(Variables, PlatformLanguageIsTerminatedTextOrEnglish) {
  // No variable: the built-in default.
  EXPECT_STREQ(GetPlatformLanguage(false), "en-US");
  // Stored without a terminator, as some firmware writes it.
  StoreText(u"PlatformLang", "fr-FR");
  EXPECT_STREQ(GetPlatformLanguage(false), "en-US") << "cached until refreshed";
  EXPECT_STREQ(GetPlatformLanguage(true), "fr-FR");
  StoreText(u"PlatformLang", std::string("de-DE\0", 6));
  EXPECT_STREQ(GetPlatformLanguage(true), "de-DE");
  StoreText(u"PlatformLang", std::string("\0", 1));
  EXPECT_STREQ(GetPlatformLanguage(true), "en-US");
  Machine().GetStore()->Remove(u"PlatformLang", gEfiGlobalVariableGuid);
  EXPECT_STREQ(GetPlatformLanguage(true), "en-US");
  EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
}

}  // namespace
