// The fixed-point arithmetic of the JPEG decoders: a one-dimensional inverse
// DCT and the YCbCr to RGB conversion. The graphical setup's decoder uses
// them too, so both give the same pixels.
#pragma once

#include "platform/uefi/types.h"

// Inverse DCT in place over values[0], values[stride], ... values[7 * stride].
void JpegInverseDct(INT16 *values, UINTN stride);

// y is the level-shifted luma, cb and cr the centred chroma. Gives
// 0x00RRGGBB.
UINT32 JpegYCbCrToRgb(INT32 y, INT32 cb, INT32 cr);
