/*
 * Turns raw identify bytes into the values the drive list needs, without talking to a drive. Each
 * parser refuses a buffer shorter than its structure, seeks to fixed offsets, and asks the reader
 * once at the end whether the reads worked, so a failure gives nullopt and not a half-filled
 * record. SetDriveCapacity and SataDriveStatus then turn such values into what a row shows.
 */
#include "board/secure_erase/identify_data.h"

#include <iterator>

#include "platform/byte_reader.h"
#include "platform/print.h"

namespace {

// ATA IDENTIFY DEVICE words.
enum class AtaWord : UINTN {
  Model = 27,  // 20 words, two characters each, first in the high byte
  Sectors28 = 60,
  CommandSets = 83,
  EraseTime = 89,
  Sectors48 = 100,
  SectorSizeInfo = 106,
  LogicalSectorWords = 117,
  Security = 128,
  RotationRate = 217,
};
constexpr UINTN kModelWords = 20;

constexpr UINT16 kAddress48Supported = 1u << 10;
// Word 106 is valid (bit 14 set, bit 15 clear) and says that the logical
// sector is longer than 256 words (bit 12).
constexpr UINT16 kSectorInfoValidMask = 0xC000;
constexpr UINT16 kSectorInfoValid = 0x4000;
constexpr UINT16 kLongLogicalSector = 1u << 12;
constexpr UINT16 kNonRotatingMedium = 1;
constexpr UINT64 kDefaultSectorBytes = 512;

namespace security_bit {
constexpr UINT16 kSupported = 1u << 0;
constexpr UINT16 kEnabled = 1u << 1;
constexpr UINT16 kLocked = 1u << 2;
constexpr UINT16 kFrozen = 1u << 3;
constexpr UINT16 kCountExpired = 1u << 4;
constexpr UINT16 kEnhancedErase = 1u << 5;
}  // namespace security_bit

// Identify Controller and Identify Namespace offsets.
constexpr UINTN kControllerSerial = 4;
constexpr UINTN kControllerModel = 24;
constexpr UINTN kControllerAdminCommands = 256;
constexpr UINTN kControllerFormatAttributes = 524;
constexpr UINTN kNamespaceCapacity = 8;
constexpr UINTN kNamespaceFormattedLba = 26;
constexpr UINTN kNamespaceLbaFormats = 128;
constexpr UINTN kLbaFormatBytes = 4;
constexpr UINT8 kFormatIndexMask = 0x0F;
constexpr UINT64 kBytesPerGigabyte = 1000000000;
constexpr UINT64 kBytesPerTenth = 100000000;
constexpr UINT32 kLbaDataSizeShift = 16;
constexpr UINT32 kLbaDataSizeMask = 0xFF;
// Largest block-size exponent accepted, 2 GiB blocks; it also keeps the 64-bit shift that forms
// the block size in range.
constexpr UINT32 kLongestLbaShift = 31;

// Words are numbered in 16-bit units while the reader seeks in bytes, hence the doubling: word 89
// starts at byte 178.
UINT16 Word(ByteReader &in, AtaWord word) {
  in.Seek(2 * static_cast<UINTN>(word));
  return in.U16();
}

UINT32 Words32(ByteReader &in, AtaWord word) {
  in.Seek(2 * static_cast<UINTN>(word));
  return in.U32();
}

// Blank padding to the full width, as the column shows the names.
void PadName(CHAR16 (&name)[kDriveNameChars + 1], UINTN length) {
  for (UINTN i = length; i < kDriveNameChars; ++i) name[i] = u' ';
  name[kDriveNameChars] = 0;
}

// A character of a name: anything that is not printable ASCII is a blank.
CHAR16 NameCharacter(UINT8 c) { return c >= 0x20 && c < 0x7F ? static_cast<CHAR16>(c) : u' '; }

}  // namespace

std::optional<AtaIdentity> ParseAtaIdentify(std::span<const UINT8> identify) {
  if (identify.size() < kAtaIdentifyBytes) return std::nullopt;
  ByteReader in(identify.first(kAtaIdentifyBytes));
  AtaIdentity drive;
  in.Seek(2 * static_cast<UINTN>(AtaWord::Model));
  // Each word carries its first character in the high byte, so 0x5341 gives "S" and then "A".
  for (UINTN i = 0; i < kModelWords; ++i) {
    const UINT16 pair = in.U16();
    drive.Name[2 * i] = NameCharacter(static_cast<UINT8>(pair >> 8));
    drive.Name[2 * i + 1] = NameCharacter(static_cast<UINT8>(pair));
  }
  // The 20 words already fill all 40 characters, so this call only writes the terminator.
  PadName(drive.Name, kDriveNameChars);
  drive.SolidState = Word(in, AtaWord::RotationRate) == kNonRotatingMedium;
  const UINT16 security = Word(in, AtaWord::Security);
  drive.Security = {.EnhancedEraseSupported = (security & security_bit::kEnhancedErase) != 0,
                    .CountExpired = (security & security_bit::kCountExpired) != 0,
                    .Frozen = (security & security_bit::kFrozen) != 0,
                    .Locked = (security & security_bit::kLocked) != 0,
                    .Enabled = (security & security_bit::kEnabled) != 0,
                    .Supported = (security & security_bit::kSupported) != 0};
  drive.EraseTime = Word(in, AtaWord::EraseTime);
  // With 48-bit addressing the count is the 64-bit value at word 100, otherwise the 32-bit value
  // at word 60 in 512-byte sectors. The longer sector size is looked up only on the 48-bit path.
  if ((Word(in, AtaWord::CommandSets) & kAddress48Supported) != 0) {
    in.Seek(2 * static_cast<UINTN>(AtaWord::Sectors48));
    const UINT64 sectors = in.U64();
    const UINT16 info = Word(in, AtaWord::SectorSizeInfo);
    UINT64 sectorBytes = kDefaultSectorBytes;
    // Word 117 counts 16-bit words and is used only when word 106 is valid and flags a long
    // sector: 2048 words give 4096 bytes.
    if ((info & kSectorInfoValidMask) == kSectorInfoValid && (info & kLongLogicalSector) != 0)
      sectorBytes = UINT64{Words32(in, AtaWord::LogicalSectorWords)} * 2;
    drive.Bytes = sectors * sectorBytes;
  } else {
    drive.Bytes = UINT64{Words32(in, AtaWord::Sectors28)} * kDefaultSectorBytes;
  }
  if (!in.Ok()) return std::nullopt;
  return drive;
}

std::optional<NvmeControllerIdentity> ParseNvmeControllerIdentify(std::span<const UINT8> identify) {
  if (identify.size() < kNvmeIdentifyBytes) return std::nullopt;
  ByteReader in(identify);
  NvmeControllerIdentity controller;
  in.Seek(kControllerSerial);
  const std::span<const UINT8> serial = in.Take(kNvmeSerialChars);
  UINTN length = 0;
  // length ends just past the last non-blank character, so blanks inside the serial stay and
  // trailing ones are cut. A serial of blanks only becomes an empty string.
  for (UINTN i = 0; i < serial.size(); ++i) {
    controller.Serial[i] = static_cast<CHAR8>(NameCharacter(serial[i]));
    if (controller.Serial[i] != ' ') length = i + 1;
  }
  controller.Serial[length] = 0;
  in.Seek(kControllerModel);
  const std::span<const UINT8> model = in.Take(kDriveNameChars);
  for (UINTN i = 0; i < model.size(); ++i) controller.Model[i] = NameCharacter(model[i]);
  PadName(controller.Model, model.size());
  in.Seek(kControllerAdminCommands);
  controller.AdminCommands = in.U16();
  in.Seek(kControllerFormatAttributes);
  controller.FormatAttributes = in.U8();
  if (!in.Ok()) return std::nullopt;
  return controller;
}

std::optional<UINT64> ParseNvmeNamespaceBytes(std::span<const UINT8> identify) {
  if (identify.size() < kNvmeIdentifyBytes) return std::nullopt;
  ByteReader in(identify);
  in.Seek(kNamespaceCapacity);
  const UINT64 blocks = in.U64();
  in.Seek(kNamespaceFormattedLba);
  // The low four bits pick one of 16 four-byte format entries: format 2 is read at byte 128 + 4 *
  // 2 = 136.
  const UINT8 format = in.U8() & kFormatIndexMask;
  in.Seek(kNamespaceLbaFormats + kLbaFormatBytes * format);
  // Bits 23:16 of the entry hold the block size as a power of two: 0x000C0000 gives 12, so
  // 4096-byte blocks.
  const UINT32 shift = (in.U32() >> kLbaDataSizeShift) & kLbaDataSizeMask;
  if (!in.Ok() || shift > kLongestLbaShift) return std::nullopt;
  // A format that names no size (0) is an unused entry: blocks of 512 bytes.
  const UINT64 blockBytes = shift == 0 ? kDefaultSectorBytes : UINT64{1} << shift;
  return blocks * blockBytes;
}

// 512110190592 bytes give 512 whole gigabytes and 110190592 left over, which is 1 tenth:
// "512.1GB".
void SetDriveCapacity(ErasableDrive &drive, UINT64 bytes) {
  drive.CapacityGigabytes = static_cast<UINT32>(bytes / kBytesPerGigabyte);
  drive.CapacityTenths = static_cast<UINT32>(bytes % kBytesPerGigabyte / kBytesPerTenth);
  UnicodeSPrint(drive.Capacity, std::size(drive.Capacity), u"%d.%dGB", drive.CapacityGigabytes, drive.CapacityTenths);
}

// The order of the tests decides which state is shown: a drive both frozen and locked reads
// Frozen. The locked bit counts only while security is enabled.
DriveStatus SataDriveStatus(const AtaSecurityState &security) {
  if (!security.Supported) return DriveStatus::NotSupported;
  if (security.Frozen) return DriveStatus::Frozen;
  if (security.Enabled && security.Locked) return DriveStatus::Locked;
  return DriveStatus::Ready;
}
