// The profile image this board's driver writes and reads: a header with a
// signature, a version and a checksum, then each settings store it covers
// as it stood in the setup. The setup page saves it as opaque bytes; only
// this driver gives it a meaning, and it loads nothing from an image that
// is damaged or made for other stores.
#pragma once

#include <span>

#include "platform/pool.h"
#include "platform/uefi/types.h"

namespace board::profile_driver {

inline constexpr UINT32 kProfileSignature = 0x50544553;  // "SETP"
inline constexpr UINT16 kProfileVersion = 1;

#pragma pack(push, 1)
struct ProfileHeader {
  UINT32 Signature;
  UINT16 Version;
  UINT16 StoreCount;
  UINT32 PayloadSize;  // bytes after this header
  UINT32 PayloadCrc;   // CRC-32 of those bytes
};
static_assert(sizeof(ProfileHeader) == 16);

struct ProfileStoreHeader {
  UINT16 Store;  // index into the driver's table of stores
  UINT16 Reserved;
  UINT32 Size;  // bytes of the store that follow
};
static_assert(sizeof(ProfileStoreHeader) == 8);
#pragma pack(pop)

// One settings store as the setup holds it now: its bytes, which an
// import overwrites in place.
struct ProfileStore {
  UINT8 *Bytes = nullptr;
  UINT32 Size = 0;
};

// The image of the stores, in table order; null when it cannot be made.
PoolPtr<UINT8> BuildProfileImage(std::span<const ProfileStore> stores, UINTN *size);
// Checks the whole image first: signature, version, checksum, every
// store named once with exactly its size now. Only then copies the bytes
// in. EFI_VOLUME_CORRUPTED for a damaged image, EFI_INCOMPATIBLE_VERSION
// for one of another layout, EFI_SUCCESS when loaded.
EFI_STATUS ApplyProfileImage(std::span<const UINT8> image, std::span<const ProfileStore> stores);

}  // namespace board::profile_driver
