// Reading the stock firmware's boot options: their names and paths.
#include <gtest/gtest.h>

#include <vector>

#include "platform/services.h"
#include "reference_board/loader/load_option.h"
#include "tests/firmware/firmware_test.h"

namespace board {
namespace {

TEST(LoadOption, BootOptionNamesCarryFourHexDigits) {
  const struct {
    const CHAR16 *Name;
    std::optional<UINT16> Number;
  } cases[] = {
      {u"Boot0000", 0x0000},         {u"Boot001F", 0x001F},       {u"Bootabcd", 0xABCD},
      {u"BootOrder", std::nullopt},  {u"Boot00G1", std::nullopt}, {u"Boot000", std::nullopt},
      {u"Driver0001", std::nullopt}, {u"boot0001", std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(BootOptionNumber(c.Name), c.Number);
}

// Paths as the firmware writes them: a volume node and a file node for its
// own menu; a disk's PCI, SATA and partition nodes.
TEST(LoadOption, FirmwareApplicationsAreToldFromDisks) {
  const std::vector<UINT8> firmwareMenu = {0x04, 0x07, 0x14, 0x00, 0xC9, 0xBD, 0xB8, 0x7C, 0xEB, 0xF8, 0x34,
                                           0x4F, 0xAA, 0xEA, 0x3E, 0xE4, 0xAF, 0x65, 0x16, 0xA1,  // firmware volume
                                           0x04, 0x06, 0x14, 0x00, 0x21, 0xAA, 0x2C, 0x46, 0x14, 0x76, 0x03,
                                           0x45, 0x83, 0x6E, 0x8A, 0xB6, 0xF4, 0x66, 0x23, 0x31,  // file in it
                                           0x7F, 0xFF, 0x04, 0x00};
  const std::vector<UINT8> disk = {0x02, 0x01, 0x0C, 0x00, 0xD0, 0x41, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x00,  // PCI root
                                   0x01, 0x01, 0x06, 0x00, 0x02, 0x1F,                          // PCI device
                                   0x03, 0x12, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,  // SATA
                                   0x7F, 0xFF, 0x04, 0x00};
  const std::vector<UINT8> brokenNode = {0x01, 0x01, 0x02, 0x00, 0x04, 0x06, 0x14, 0x00};
  EXPECT_TRUE(IsFirmwareFilePath(firmwareMenu));
  EXPECT_FALSE(IsFirmwareFilePath(disk));
  EXPECT_FALSE(IsFirmwareFilePath(brokenNode));
}

class MadeLoadOption : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }
};

TEST_F(MadeLoadOption, HasTheLayoutOfTheStandard) {
  const UINT8 path[] = {0x7F, 0xFF, 0x04, 0x00};
  const LoadOptionBytes option = MakeLoadOption(kLoadOptionActive, u"Hi", path);
  const std::vector<UINT8> expected = {0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 'H',  0,
                                       'i',  0,    0,    0,    0x7F, 0xFF, 0x04, 0x00};
  ASSERT_TRUE(option.Data);
  EXPECT_EQ(std::vector<UINT8>(option.Data.get(), option.Data.get() + option.Size), expected);
  const std::optional<LoadOptionView> parsed = ParseLoadOption({option.Data.get(), option.Size});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->FilePath.size(), 4u);
  EXPECT_FALSE(ParseLoadOption({option.Data.get(), option.Size - 1}));
}

}  // namespace
}  // namespace board
