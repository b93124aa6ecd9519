// The header of the board's firmware image files, as tools/capsule writes
// them: a UEFI capsule header with the offset of the firmware volumes,
// then the description that the board's flash driver checks an image by
// (which board it is for, its version, and the digest of its volumes).
#pragma once

#include <stddef.h>

#include "platform/uefi/types.h"

inline constexpr UINT32 kBoardImageSignature = 0x474D4946;  // "FIMG"
inline constexpr UINT32 kBoardImageLayout = 1;
inline constexpr UINTN kBoardImageModelChars = 48;
inline constexpr UINTN kBoardImageVersionChars = 8;
inline constexpr UINTN kBoardImageDateChars = 12;
inline constexpr UINTN kSha256Bytes = 32;

#pragma pack(push, 1)
struct BoardImageHeader {
  EFI_GUID CapsuleGuid;
  UINT32 HeaderSize;  // = ImageOffset
  UINT32 Flags;
  UINT32 CapsuleImageSize;  // the whole file
  UINT16 ImageOffset;       // of the firmware volumes
  UINT16 Reserved0;
  UINT32 Signature;
  UINT32 Layout;
  CHAR8 Model[kBoardImageModelChars];  // NUL-terminated
  CHAR8 VersionPart1[kBoardImageVersionChars];
  CHAR8 VersionPart2[kBoardImageVersionChars];
  CHAR8 Date[kBoardImageDateChars];  // MM/DD/YYYY
  UINT32 Reserved1;
  UINT8 VolumesSha256[kSha256Bytes];  // of ImageOffset up to CapsuleImageSize
  UINT64 Reserved2;
};
#pragma pack(pop)
static_assert(sizeof(BoardImageHeader) == 160);
static_assert(offsetof(BoardImageHeader, CapsuleImageSize) == 24 && offsetof(BoardImageHeader, ImageOffset) == 28);
static_assert(offsetof(BoardImageHeader, Model) == 40 && offsetof(BoardImageHeader, VolumesSha256) == 120);
