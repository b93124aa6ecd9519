// Choosing or allocating the pixel buffer of a decoded picture.
#include "engine/core/pictures/blt_buffer.h"

#include "platform/pool.h"

EFI_STATUS ProvideBltBuffer(EFI_GRAPHICS_OUTPUT_BLT_PIXEL *const *blt, UINTN *bltSize, UINTN needed,
                            BltTarget *target) {
  if (*blt != nullptr) {
    if (*bltSize < needed) {
      *bltSize = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    *target = {*blt, false};
    return EFI_SUCCESS;
  }
  auto *pixels = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(AllocateZeroPool(needed));
  if (pixels == nullptr) return EFI_OUT_OF_RESOURCES;
  *target = {pixels, true};
  return EFI_SUCCESS;
}
