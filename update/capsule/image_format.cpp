#include "update/capsule/image_format.h"

#include "platform/byte_reader.h"

namespace {

constexpr UINTN kCapsuleImageSizeOffset = 24;
constexpr UINTN kVolumeLengthOffset = 32;
constexpr UINT32 kVolumeSignature = 0x4856465F;  // "_FVH"
// Zero vector, file-system GUID, length, signature, attributes, header
// length, checksum, extended header offset, reserved, revision.
constexpr UINT16 kVolumeFixedHeaderSize = 56;
constexpr UINTN kFileTypeOffset = 18;
constexpr UINT8 kErasedState = 0xFF;
constexpr UINT32 kExtendedSectionSize = 0xFFFFFF;
constexpr UINT32 kSectionHeaderSize = 4;
constexpr UINT32 kExtendedSectionHeaderSize = 8;

UINT32 U24(ByteReader &in) {
  const UINT32 low = in.U16();
  return low | (static_cast<UINT32>(in.U8()) << 16);
}

}  // namespace

std::optional<CapsulePrefix> ReadCapsulePrefix(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  CapsulePrefix prefix;
  prefix.Guid = in.Guid();
  in.Seek(kCapsuleImageSizeOffset);
  prefix.ImageSize = in.U32();
  prefix.ImageOffset = in.U16();
  if (!in.Ok()) return std::nullopt;
  return prefix;
}

bool HasVolumeSignature(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  in.Seek(kVolumeLengthOffset + sizeof(UINT64));
  return in.U32() == kVolumeSignature && in.Ok();
}

std::optional<VolumeHeader> ReadVolumeHeader(std::span<const UINT8> bytes) {
  if (!HasVolumeSignature(bytes)) return std::nullopt;
  ByteReader in(bytes);
  in.Seek(kVolumeLengthOffset);
  VolumeHeader header;
  header.Length = in.U64();
  in.Skip(sizeof(UINT32) * 2);  // signature, attributes
  header.HeaderLength = in.U16();
  if (!in.Ok() || header.HeaderLength < kVolumeFixedHeaderSize || header.Length < header.HeaderLength ||
      header.Length > bytes.size())
    return std::nullopt;
  return header;
}

std::optional<FfsFileHeader> ReadFfsFileHeader(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  FfsFileHeader header;
  header.Name = in.Guid();
  in.Seek(kFileTypeOffset);
  header.Type = in.U8();
  in.Skip(1);  // attributes
  header.Size = U24(in);
  header.Erased = in.U8() == kErasedState;
  if (!in.Ok()) return std::nullopt;
  if (header.Erased) return header;
  if (header.Size < kFfsFileHeaderSize || header.Size > bytes.size()) return std::nullopt;
  return header;
}

std::optional<SectionHeader> ReadSectionHeader(std::span<const UINT8> bytes) {
  ByteReader in(bytes);
  SectionHeader header;
  header.Size = U24(in);
  header.Type = in.U8();
  header.HeaderSize = kSectionHeaderSize;
  if (header.Size == kExtendedSectionSize) {
    header.Size = in.U32();
    header.HeaderSize = kExtendedSectionHeaderSize;
  }
  if (!in.Ok() || header.Size < header.HeaderSize || header.Size > bytes.size()) return std::nullopt;
  return header;
}

std::optional<CompressionSection> ReadCompressionSection(std::span<const UINT8> section) {
  const std::optional<SectionHeader> header = ReadSectionHeader(section);
  if (!header) return std::nullopt;
  ByteReader in(section.first(header->Size));
  in.Seek(header->HeaderSize);
  CompressionSection compression;
  compression.UncompressedLength = in.U32();
  compression.Type = in.U8();
  compression.Data = in.Rest();
  if (!in.Ok()) return std::nullopt;
  return compression;
}

std::optional<EFI_GUID> ReadGuidDefinedSectionGuid(std::span<const UINT8> section) {
  const std::optional<SectionHeader> header = ReadSectionHeader(section);
  if (!header) return std::nullopt;
  ByteReader in(section.first(header->Size));
  in.Seek(header->HeaderSize);
  const EFI_GUID guid = in.Guid();
  if (!in.Ok()) return std::nullopt;
  return guid;
}
