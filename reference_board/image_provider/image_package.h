// The board's image package as the build lays it out: a header, a table of
// entries sorted by image id, then the encoded pictures.
#pragma once

#include <span>

#include "platform/uefi/types.h"

inline constexpr UINT32 kImagePackageMagic = 0x474D4946;  // "FIMG"

#pragma pack(push, 1)
struct ImagePackageHeader {
  UINT32 Magic;
  UINT32 Count;
};
struct ImagePackageEntry {
  UINT16 ImageId;
  UINT16 Reserved;
  UINT32 Offset;  // from the package's first byte
  UINT32 Size;
};
#pragma pack(pop)
static_assert(sizeof(ImagePackageHeader) == 8);
static_assert(sizeof(ImagePackageEntry) == 12);

// The bytes of one picture of the package, empty when the package has no
// such id or its entry does not fit it.
std::span<const UINT8> FindPackagedImage(std::span<const UINT8> package, UINT16 imageId);
