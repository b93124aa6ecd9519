// The buffer convention the picture decoders share with the platform's
// picture conversion: the caller passes its own buffer and its size, or
// NULL to have one allocated, and is told the size it needs.
#pragma once

#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/types.h"

// Pictures of this many pixels or more are refused.
inline constexpr UINT64 kMaxPicturePixels = 1ull << 30;

struct BltTarget {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *Pixels = nullptr;
  bool Allocated = false;  // by the decoder, which frees it again if decoding fails
};

// A buffer of `needed` bytes for the pixels: *blt when the caller gave one of
// *bltSize bytes or more, else a new zero-filled pool buffer. A caller's
// buffer that is too small gives EFI_BUFFER_TOO_SMALL with *bltSize set to
// `needed`, and nothing else changes.
EFI_STATUS ProvideBltBuffer(EFI_GRAPHICS_OUTPUT_BLT_PIXEL *const *blt, UINTN *bltSize, UINTN needed, BltTarget *target);
