// The records of a firmware image that the flash driver is found through:
// the optional capsule header, firmware volumes, their files and the files'
// sections, all little-endian. Each reader checks that the record fits the
// bytes it was given and that its sizes are at least its header, so the
// walks over them can trust what they get.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/types.h"

enum class FfsFileType : UINT8 {
  Raw = 0x01,
  FirmwareVolumeImage = 0x0B,
  Pad = 0xF0,
};

enum class SectionType : UINT8 {
  Compression = 0x01,
  GuidDefined = 0x02,
  Pe32 = 0x10,
  FirmwareVolumeImage = 0x17,
};

enum class CompressionType : UINT8 {
  Stored = 0,
  Standard = 1,
  // Every other value is read as LZMA.
};

inline constexpr UINTN kFfsFileHeaderSize = 24;
inline constexpr UINTN kFfsFileAlignment = 8;
inline constexpr UINTN kSectionAlignment = 4;
// Volumes are looked for at this step from the start of a buffer.
inline constexpr UINTN kVolumeSearchStep = 4096;

// The capsule header's fields that are read; the rest is the driver's.
struct CapsulePrefix {
  EFI_GUID Guid{};
  UINT32 ImageSize = 0;
  UINT16 ImageOffset = 0;
};
inline constexpr UINTN kCapsulePrefixSize = 30;
std::optional<CapsulePrefix> ReadCapsulePrefix(std::span<const UINT8> bytes);

struct VolumeHeader {
  UINT64 Length = 0;
  UINT16 HeaderLength = 0;
};
// The volume at the start of bytes: its signature, a header length within
// its length, and a length within bytes.
std::optional<VolumeHeader> ReadVolumeHeader(std::span<const UINT8> bytes);
// Whether the volume signature sits where a volume at the start of bytes
// has it, whatever the rest.
bool HasVolumeSignature(std::span<const UINT8> bytes);

struct FfsFileHeader {
  EFI_GUID Name{};
  UINT8 Type = 0;
  UINT32 Size = 0;  // the header included
  bool Erased = false;
};
// The file at the start of bytes; an erased one (the end of the list) is
// returned as such without its size being checked.
std::optional<FfsFileHeader> ReadFfsFileHeader(std::span<const UINT8> bytes);

struct SectionHeader {
  UINT8 Type = 0;
  UINT32 Size = 0;        // the header included
  UINT32 HeaderSize = 0;  // 4, or 8 with the extended size
};
std::optional<SectionHeader> ReadSectionHeader(std::span<const UINT8> bytes);

struct CompressionSection {
  UINT32 UncompressedLength = 0;
  UINT8 Type = 0;
  std::span<const UINT8> Data;
};
// section is a whole compression section, its header included.
std::optional<CompressionSection> ReadCompressionSection(std::span<const UINT8> section);

// The GUID of a whole GUID-defined section.
std::optional<EFI_GUID> ReadGuidDefinedSectionGuid(std::span<const UINT8> section);

// value rounded up to a multiple of alignment (a power of two).
constexpr UINT64 AlignUp(UINT64 value, UINT64 alignment) { return (value + alignment - 1) & ~(alignment - 1); }
