// Bilinear scaling of 32-bit pictures (blue, green, red, reserved).
#pragma once

#include "platform/uefi/protocols/graphics.h"

// Writes colour bytes of every target pixel and leaves its reserved byte.
// A target of zero width or height does nothing.
void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *source, UINTN sourceWidth, UINTN sourceHeight,
                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL *target, UINTN targetWidth, UINTN targetHeight);
