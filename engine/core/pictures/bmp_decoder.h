// Uncompressed BMP files (1, 4, 8, 24 and 32 bits a pixel) to a buffer of
// Graphics Output BLT pixels.
#pragma once

#include "platform/uefi/protocols/graphics.h"
#include "platform/uefi/types.h"

// *blt NULL: a pool buffer is allocated; else *blt is the caller's buffer of
// *bltSize bytes, and EFI_BUFFER_TOO_SMALL sets *bltSize to the size needed
// (width x height x 4) and changes nothing else. On success *bltSize, *height
// and *width describe the picture, stored top row first. EFI_UNSUPPORTED for
// any file this does not decode, one of 2^30 pixels or more, or one whose
// data does not fit imageSize.
EFI_STATUS ConvertBmpToBltBuffer(const void *image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt,
                                 UINTN *bltSize, UINTN *height, UINTN *width);
