// The flash tool's steps that the Internet update hands a downloaded image
// to. They belong to the flash page and the capsule unpacker, which fill
// this table when the tool starts; the Internet update treats a missing
// step as a failed one.
#pragma once

#include "platform/uefi/types.h"
#include "update/capsule/capsule_flash.h"

struct SetupNode;

struct FlashSteps {
  // Starts the flash driver carried in the image in place of the resident
  // one. Downloaded: the image came over plain HTTP, so its driver must be
  // one the build trusts before the resident driver is touched.
  EFI_STATUS (*LoadFlashDriver)(void *image, UINTN size, bool downloaded) = nullptr;
  // The started driver's check of the image; on failure its error text.
  EFI_STATUS (*CheckFlashImage)(void *image, UINTN size, CHAR16 *errorText) = nullptr;
  EFI_STATUS (*GetFlashImageInfo)(FlashImageInfo *info) = nullptr;
  // Fills the flash page's File Info group from the started driver.
  void (*ShowFlashFileInfo)() = nullptr;
  // Writes the image; on failure the driver's error text.
  EFI_STATUS (*FlashFirmware)(void *image, UINTN size, CHAR16 *errorText) = nullptr;
  // Tells the user and resets; does not return.
  void (*RunFlashResetSequence)() = nullptr;
  // The flash page's root (null while the tool is closed) and the layout
  // group of its Internet button.
  SetupNode *(*FlashPage)() = nullptr;
};

inline constexpr INT32 kInternetButtonNode = 702478;

extern FlashSteps gFlashSteps;
