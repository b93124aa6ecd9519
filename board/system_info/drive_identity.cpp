#include "board/system_info/drive_identity.h"

#include "platform/byte_reader.h"

namespace {

// Word numbers of the IDENTIFY data.
constexpr UINTN kGeneralConfigurationWord = 0;
constexpr UINTN kModelWord = 27;
constexpr UINTN kSectors28Word = 60;
constexpr UINTN kCommandSetsWord = 83;
constexpr UINTN kSectors48Word = 100;
constexpr UINTN kSectorSizeWord = 106;
constexpr UINTN kWordsPerSectorWord = 117;

constexpr UINT16 kPacketDevice = 1u << 15;
constexpr UINT16 kAddressing48 = 1u << 10;
// Word 106 is valid when bit 14 is set and bit 15 clear; bit 12 says the
// logical sector is longer than 256 words.
constexpr UINT16 kSectorSizeValidMask = 3u << 14;
constexpr UINT16 kSectorSizeValid = 1u << 14;
constexpr UINT16 kLongSectors = 1u << 12;
constexpr UINT64 kDefaultSectorBytes = 512;
constexpr UINT64 kBytesPerWord = 2;

UINT16 Word(ByteReader &reader, UINTN word) {
  reader.Seek(word * kBytesPerWord);
  return reader.U16();
}

}  // namespace

bool ParseDriveIdentity(std::span<const UINT8> identify, DriveIdentity *drive) {
  if (drive == nullptr || identify.size() < kIdentifyDataBytes) return false;
  ByteReader reader(identify.first(kIdentifyDataBytes));
  *drive = {};
  drive->Packet = (Word(reader, kGeneralConfigurationWord) & kPacketDevice) != 0;

  // The model's characters come two to a word, the first in the high byte.
  for (UINTN i = 0; i < kDriveModelChars / 2; ++i) {
    const UINT16 pair = Word(reader, kModelWord + i);
    drive->Model[2 * i] = static_cast<CHAR8>(pair >> 8);
    drive->Model[2 * i + 1] = static_cast<CHAR8>(pair & 0xFF);
  }
  UINTN length = kDriveModelChars;
  while (length > 0 && (drive->Model[length - 1] == ' ' || drive->Model[length - 1] == 0)) --length;
  drive->Model[length] = 0;

  UINT64 sectors = 0;
  UINT64 sectorBytes = kDefaultSectorBytes;
  const bool addressing48 = (Word(reader, kCommandSetsWord) & kAddressing48) != 0;
  if (addressing48) {
    reader.Seek(kSectors48Word * kBytesPerWord);
    sectors = reader.U64();
    const UINT16 sectorSize = Word(reader, kSectorSizeWord);
    if ((sectorSize & kSectorSizeValidMask) == kSectorSizeValid && (sectorSize & kLongSectors) != 0) {
      reader.Seek(kWordsPerSectorWord * kBytesPerWord);
      sectorBytes = kBytesPerWord * reader.U32();
    }
  } else {
    reader.Seek(kSectors28Word * kBytesPerWord);
    sectors = reader.U32();
  }
  drive->Bytes = sectors * sectorBytes;
  return reader.Ok();
}
