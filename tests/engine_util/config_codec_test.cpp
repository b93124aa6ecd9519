// Decoding of configuration-header elements and the removal of VALUE
// elements from a results text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/util/config.h"
#include "platform/pool.h"
#include "platform/uefi/system_table.h"
#include "tests/platform/malloc_boot_services.h"

namespace {

class ConfigCodec : public testing::Test {
  MallocBootServices pool_;
};

TEST_F(ConfigCodec, GuidIsItsBytesInMemoryOrder) {
  EFI_GUID guid{};
  ASSERT_TRUE(ConfigHexToGuid(u"61dfe48bca93d211aa0d00e098032b8c&NAME=", &guid));
  EXPECT_EQ(guid, gEfiGlobalVariableGuid);
  ASSERT_TRUE(ConfigHexToGuid(u"61DFE48BCA93D211AA0D00E098032B8C", &guid));
  EXPECT_EQ(guid, gEfiGlobalVariableGuid);
  EXPECT_FALSE(ConfigHexToGuid(u"61dfe48bca93d211aa0d00e098032b8", &guid));  // 31 digits
  EXPECT_FALSE(ConfigHexToGuid(u"61dfe48bca93d211aa0d00e098032bxc", &guid));
}

TEST_F(ConfigCodec, NameHasFourDigitsACharacter) {
  CHAR16 name[kConfigNameLimit + 1];
  ASSERT_TRUE(ConfigHexToName(u"0053006500740075&PATH=00", name));
  EXPECT_EQ(std::u16string(name), u"Setu");
  ASSERT_TRUE(ConfigHexToName(u"", name));
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_FALSE(ConfigHexToName(u"00g1", name));
  // Longer names are cut at the limit.
  const std::u16string longName(4 * 100, u'1');
  ASSERT_TRUE(ConfigHexToName(longName.c_str(), name));
  EXPECT_EQ(std::u16string(name), std::u16string(kConfigNameLimit, u'\x1111'));
}

TEST_F(ConfigCodec, PathBytesAreDigitPairsAndAnOddDigitIsAByte) {
  struct Path {
    const CHAR16 *Hex;
    std::vector<UINT8> Expected;
  };
  const Path paths[] = {
      {u"7fff0400", {0x7F, 0xFF, 0x04, 0x00}},
      {u"0101060000027FfF0400&OFFSET=0", {0x01, 0x01, 0x06, 0x00, 0x00, 0x02, 0x7F, 0xFF, 0x04, 0x00}},
      {u"abc", {0xAB, 0x0C}},
      {u"", {}},
  };
  for (const Path &path : paths) {
    UINTN size = 99;
    PoolPtr<UINT8> bytes(ConfigHexToBytes(path.Hex, &size));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<UINT8>(bytes.get(), bytes.get() + size), path.Expected);
  }
  UINTN size = 0;
  EXPECT_EQ(ConfigHexToBytes(u"12z4", &size), nullptr);
}

TEST_F(ConfigCodec, FindsElementsAfterAnAmpersand) {
  const CHAR16 *config = u"GUID=00&NAME=0041&PATH=7fff0400&OFFSET=0";
  EXPECT_EQ(std::u16string(FindConfigElement(config, u"NAME=")), u"0041&PATH=7fff0400&OFFSET=0");
  EXPECT_EQ(std::u16string(FindConfigElement(config, u"OFFSET=")), u"0");
  EXPECT_EQ(FindConfigElement(config, u"GUID="), nullptr);  // not after an ampersand
  EXPECT_EQ(FindConfigElement(config, u"WIDTH="), nullptr);
}

TEST_F(ConfigCodec, StrippingValuesLeavesARequest) {
  struct Strip {
    std::u16string Results;
    std::u16string Request;
  };
  const Strip strips[] = {
      {u"GUID=00&NAME=0000&PATH=00&OFFSET=0&WIDTH=2&VALUE=0102&OFFSET=2&WIDTH=1&VALUE=ff",
       u"GUID=00&NAME=0000&PATH=00&OFFSET=0&WIDTH=2&OFFSET=2&WIDTH=1"},
      {u"OFFSET=0&WIDTH=1&VALUE=&VALUE=12&WIDTH=4", u"OFFSET=0&WIDTH=1&WIDTH=4"},
      {u"OFFSET=0&VALUES=1", u"OFFSET=0&VALUES=1"},
  };
  for (const Strip &strip : strips) {
    std::u16string text = strip.Results;
    StripConfigValues(text.data());
    EXPECT_EQ(std::u16string(text.c_str()), strip.Request);
  }
}

}  // namespace
