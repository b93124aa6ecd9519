// Taking a firmware image to the flash: the flash driver that every image
// carries is found inside it, started in place of the one already running,
// and then asked to check the image and to write it while the flash page's
// bar shows its progress. The flash page and the Internet update call these
// in order: LoadFlashDriver, CheckFlashImage, GetFlashImageInfo (the
// confirmation's texts come from the started driver), FlashFirmware.
#pragma once

#include "platform/uefi/protocols/flash_driver.h"

// What the started flash driver reports of an image: its model, the two
// parts of its version and its date. The texts are the driver's own.
struct FlashImageInfo {
  const CHAR8 *Model = nullptr;
  const CHAR8 *Version1 = nullptr;
  const CHAR8 *Version2 = nullptr;
  const CHAR8 *Date = nullptr;
};

// Room of an error text handed to CheckFlashImage and FlashFirmware, in
// characters with the terminator.
inline constexpr UINTN kFlashErrorTextSize = 256;

// Starts the flash driver carried in image (size bytes as read or
// downloaded, a capsule header included) in place of every flash driver
// present.
//   EFI_SUCCESS            the carried driver runs.
//   EFI_SECURITY_VIOLATION downloaded, and its driver is neither one the
//                          build trusts nor accepted by Secure Boot: nothing
//                          was started and the resident driver stays
//                          ("Selected file is not a proper BIOS!").
//   anything else          no driver in the image, a damaged or cut image,
//                          or its driver did not load or start ("Selected
//                          file is not a UEFI BIOS!"); once the search found
//                          the driver, the resident one is gone.
// A file the user picked is the user's choice and is not checked against the
// trusted list; an image that came over the network always is.
EFI_STATUS LoadFlashDriver(void *image, UINTN size, bool downloaded);

// The running flash driver's check that image suits this board.
//   EFI_SUCCESS      suitable.
//   EFI_NOT_FOUND    no flash driver runs.
//   EFI_UNSUPPORTED  the driver refused it, or the image is shorter than
//                    its capsule header declares.
// Both failures read "Selected file is not a proper BIOS!". errorText
// (kFlashErrorTextSize characters) gets the driver's error text when it
// gives one, else an empty string.
EFI_STATUS CheckFlashImage(void *image, UINTN size, CHAR16 *errorText);

// The running driver's texts for the image it last checked; EFI_NOT_FOUND
// without a driver.
EFI_STATUS GetFlashImageInfo(FlashImageInfo *info);

// The flash page's part in a write, given before FlashFirmware: Begin shows
// the progress part of the page, Show sets its bar to done of whole. Both
// only change the page; FlashFirmware draws it without taking any input.
struct FlashProgressView {
  void (*Begin)() = nullptr;
  void (*Show)(UINT32 done, UINT32 whole) = nullptr;
};
void SetFlashProgressView(const FlashProgressView &view);

// Writes image with the running driver, the console input locked and no key
// or click served until the write has ended.
//   EFI_SUCCESS      written (after half a second's pause for the bar).
//   EFI_UNSUPPORTED  the driver failed; errorText holds its error text
//                    (shown under "BIOS update failed!").
//   EFI_NOT_FOUND    no flash driver runs; errorText reads "Updating
//                    failed!".
//   EFI_BAD_BUFFER_SIZE  the image is shorter than its capsule header
//                    declares; nothing was written.
EFI_STATUS FlashFirmware(void *image, UINTN size, CHAR16 *errorText);
