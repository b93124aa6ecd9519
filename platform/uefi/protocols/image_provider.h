// The platform's image provider: it serves the encoded pictures (PNG, JPEG
// or BMP) of image packages that the graphical setup registers for its run.
// Members 0 to 15 belong to the platform; the setup calls none of them.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gImageProviderProtocolGuid = {
    0xDE97C321, 0x8C29, 0x4AA7, {0xA8, 0x43, 0x18, 0xF4, 0xC3, 0x94, 0x9A, 0x18}};

// The board's image package: cursors, icons and pictures of the pages.
inline constexpr EFI_GUID gBoardImagePackageGuid = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

// Pictures of two sets of thirty, fetched by set index; all others by id.
inline constexpr UINT16 kFirstSetImageId = 2385;
inline constexpr UINT16 kSecondSetImageId = 2415;
inline constexpr UINT16 kSetImageCount = 30;
inline constexpr UINT32 kImageSetKind = 28;

inline constexpr UINT16 kArrowCursorImageId = 2560;
inline constexpr UINT16 kHandCursorImageId = 2561;

struct IMAGE_PROVIDER_PROTOCOL;

using IMAGE_PROVIDER_PACKAGE = EFI_STATUS(EFIAPI *)(IMAGE_PROVIDER_PROTOCOL *This, const EFI_GUID *Package);
// *Data points to the provider's bytes, which stay its own.
using IMAGE_PROVIDER_GET_IMAGE = EFI_STATUS(EFIAPI *)(IMAGE_PROVIDER_PROTOCOL *This, const EFI_GUID *Package,
                                                      UINT16 ImageId, const void **Data, UINT64 *Size);
using IMAGE_PROVIDER_GET_SET_IMAGE = EFI_STATUS(EFIAPI *)(IMAGE_PROVIDER_PROTOCOL *This, const EFI_GUID *Package,
                                                          UINT16 ImageId, UINT32 Kind, UINT32 Index, const void **Data,
                                                          UINT64 *Size);

struct IMAGE_PROVIDER_PROTOCOL {
  void *PlatformMembers[16];
  IMAGE_PROVIDER_PACKAGE RegisterPackage;    // member 16
  IMAGE_PROVIDER_GET_IMAGE GetImage;         // member 17
  IMAGE_PROVIDER_PACKAGE ReleasePackage;     // member 18
  IMAGE_PROVIDER_GET_SET_IMAGE GetSetImage;  // member 19
};
static_assert(sizeof(IMAGE_PROVIDER_PROTOCOL) == 20 * sizeof(void *));
