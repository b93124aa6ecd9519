// The identify data of the listed drives: the ATA words of name, medium,
// security and capacity, and the NVMe fields, with the capacity text the
// rows show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/secure_erase/identify_data.h"

namespace {

using Bytes = std::vector<UINT8>;

// Builds identify blocks byte by byte and checks what the parsers read from them. ATA data is
// addressed by 16-bit words, which Word stores low byte first, and AtaIdentify supplies a 512-byte
// block with only the model name filled in; each test then sets the words it is about. NVMe data
// is addressed by byte offset in 4096-byte blocks. The last test covers the capacity text made
// from a byte count.
void Word(Bytes &data, size_t word, UINT16 value) {
  data[2 * word] = static_cast<UINT8>(value);
  data[2 * word + 1] = static_cast<UINT8>(value >> 8);
}

// "Ab" in word 27 is stored as the bytes 'b', 'A': the first character in
// the high byte.
Bytes AtaIdentify(const char *model) {
  Bytes data(512, 0);
  std::string text(model);
  // The model field is 40 characters in words 27 to 46; a shorter name is padded with spaces, a
  // longer one cut.
  text.resize(40, ' ');
  for (size_t i = 0; i < 20; ++i) {
    data[2 * (27 + i)] = static_cast<UINT8>(text[2 * i + 1]);
    data[2 * (27 + i) + 1] = static_cast<UINT8>(text[2 * i]);
  }
  return data;
}

TEST(AtaIdentifyData, NameSecurityMediumAndEraseTime) {
  Bytes data = AtaIdentify("Drive 7");
  Word(data, 217, 1);
  Word(data, 89, 30);
  // 0x2B sets bits 0, 1, 3 and 5. Bits 2 (locked) and 4 (count expired) stay clear, so the checks
  // below see both values.
  Word(data, 128, 0x002B);  // enhanced erase, frozen, enabled, supported
  const std::optional<AtaIdentity> drive = ParseAtaIdentify(data);
  ASSERT_TRUE(drive);
  // The padding is kept: the name is the full 40 characters.
  EXPECT_EQ(std::u16string(drive->Name), u"Drive 7                                 ");
  EXPECT_TRUE(drive->SolidState);
  EXPECT_EQ(drive->EraseTime, 30);
  EXPECT_TRUE(drive->Security.EnhancedEraseSupported);
  EXPECT_FALSE(drive->Security.CountExpired);
  EXPECT_TRUE(drive->Security.Frozen);
  EXPECT_FALSE(drive->Security.Locked);
  EXPECT_TRUE(drive->Security.Enabled);
  EXPECT_TRUE(drive->Security.Supported);
  // The drive is also supported and enabled, but frozen decides the status.
  EXPECT_EQ(SataDriveStatus(drive->Security), DriveStatus::Frozen);

  Word(data, 217, 7200);  // a spinning disk reports its rotation rate
  EXPECT_FALSE(ParseAtaIdentify(data)->SolidState);
  // One byte short of a full block gives no identity at all.
  EXPECT_FALSE(ParseAtaIdentify(Bytes(511, 0)));
}

TEST(AtaIdentifyData, CapacityByAddressingAndSectorSize) {
  // Bit 10 of word 83 selects the 48-bit count in words 100 to 103 over the 28-bit one in words 60
  // and 61. The 48-bit cases put 1 in the 28-bit count, so reading the wrong words would give a
  // tiny capacity.
  struct Case {
    const char *Label;
    UINT16 Word83;
    UINT32 Sectors28;
    UINT64 Sectors48;
    UINT16 Word106;
    UINT32 LogicalWords;
    UINT64 Bytes;
  } cases[] = {
      {"28-bit", 0, 0x0FFFFFFF, 0, 0, 0, UINT64{0x0FFFFFFF} * 512},
      {"48-bit", 1u << 10, 1, 976773168, 0, 0, 500107862016},
      {"4096-byte logical sectors", 1u << 10, 1, 122096646, 0x5000, 2048, 500107862016},
      {"word 106 not valid", 1u << 10, 1, 976773168, 0xD000, 2048, 500107862016},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Label);
    Bytes data = AtaIdentify("X");
    Word(data, 83, c.Word83);
    Word(data, 60, static_cast<UINT16>(c.Sectors28));
    Word(data, 61, static_cast<UINT16>(c.Sectors28 >> 16));
    for (size_t i = 0; i < 4; ++i) Word(data, 100 + i, static_cast<UINT16>(c.Sectors48 >> (16 * i)));
    // Word 106 counts only with bit 14 set and bit 15 clear. 0x5000 passes and its bit 12 makes
    // words 117 and 118 apply: 2048 words are 4096 bytes, times 122,096,646 sectors. 0xD000 has
    // bit 15 set, so the sector size stays 512.
    Word(data, 106, c.Word106);
    Word(data, 117, static_cast<UINT16>(c.LogicalWords));
    Word(data, 118, static_cast<UINT16>(c.LogicalWords >> 16));
    EXPECT_EQ(ParseAtaIdentify(data)->Bytes, c.Bytes);
  }
}

TEST(AtaIdentifyData, StatusOfEachSecurityState) {
  // The order of precedence is not supported, frozen, locked, ready. Ready does not depend on
  // security being enabled.
  const struct {
    AtaSecurityState Security;
    DriveStatus Status;
  } cases[] = {
      {{.Supported = false}, DriveStatus::NotSupported},
      {{.Frozen = true, .Locked = true, .Enabled = true, .Supported = true}, DriveStatus::Frozen},
      {{.Locked = true, .Enabled = true, .Supported = true}, DriveStatus::Locked},
      {{.Enabled = true, .Supported = true}, DriveStatus::Ready},
      {{.Supported = true}, DriveStatus::Ready},
  };
  for (const auto &c : cases) EXPECT_EQ(SataDriveStatus(c.Security), c.Status);
}

TEST(NvmeIdentifyData, ModelSupportAndCapacityOfTheCurrentFormat) {
  Bytes controller(4096, 0);
  const std::string serial = "SN 42   ";
  std::copy(serial.begin(), serial.end(), controller.begin() + 4);
  const std::string model = "NVMe Disk";
  std::copy(model.begin(), model.end(), controller.begin() + 24);
  controller[256] = 0x02;  // Format NVM
  controller[524] = 0x04;  // cryptographic erase
  const std::optional<NvmeControllerIdentity> identity = ParseNvmeControllerIdentify(controller);
  ASSERT_TRUE(identity);
  // The bytes after the name are zero in this block, yet the name comes out padded with spaces to
  // 40 characters.
  EXPECT_EQ(std::u16string(identity->Model), u"NVMe Disk                               ");
  // Unlike the model, the serial number loses its trailing spaces; the one inside it stays.
  EXPECT_EQ(std::string(identity->Serial), "SN 42");
  EXPECT_EQ(identity->AdminCommands, kNvmeFormatNvmSupported);
  EXPECT_EQ(identity->FormatAttributes, kNvmeCryptoEraseSupported);

  // 122,096,646 blocks formatted with LBA format 1 of 4096 bytes (LBADS 12);
  // format 0 has 512-byte blocks.
  Bytes space(4096, 0);
  const UINT64 blocks = 122096646;
  // The count goes into bytes 8 to 15, low byte first. Bytes 0 to 7 stay zero, so a parser that
  // read the size from there would fail.
  for (size_t i = 0; i < 8; ++i) space[8 + i] = static_cast<UINT8>(blocks >> (8 * i));
  space[26] = 0x01;
  space[128 + 2] = 9;
  // Format descriptors are 4 bytes each from byte 128, and their third byte is the block size as a
  // power of two: 9 means 512, 12 means 4096.
  space[132 + 2] = 12;
  EXPECT_EQ(ParseNvmeNamespaceBytes(space), UINT64{500107862016});
  // Only the current format changes, so the same block count now gives 62,513,482,752 bytes.
  space[26] = 0x00;
  EXPECT_EQ(ParseNvmeNamespaceBytes(space), blocks * 512);
  EXPECT_FALSE(ParseNvmeNamespaceBytes(Bytes(4095, 0)));
}

TEST(DriveCapacity, WholeGigabytesAndTheTenthBothCut) {
  const struct {
    UINT64 Bytes;
    const char16_t *Text;
  } cases[] = {
      {500107862016, u"500.1GB"},
      {256060514304, u"256.0GB"},
      {1999999999, u"1.9GB"},
      {0, u"0.0GB"},
  };
  // A gigabyte is 10^9 bytes here and nothing is rounded up: 1,999,999,999 bytes give 1.9GB, not
  // 2.0GB.
  for (const auto &c : cases) {
    ErasableDrive drive;
    SetDriveCapacity(drive, c.Bytes);
    EXPECT_EQ(std::u16string(drive.Capacity), c.Text);
  }
}

}  // namespace
