// Helpers the decoders share: reading a whole stream within a bound, and
// turning a buffer of Graphics Output pixels into a sampled bitmap.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/protocols/graphics.h"

class SkBitmap;
class SkStream;

struct StreamBytes {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
};

// The stream's bytes from its start; false when it has no length, is
// empty or longer than kMaxEncodedBytes, or delivers fewer bytes.
bool ReadWholeStream(SkStream *stream, StreamBytes &out);

// Fills bitmap with the width x height picture (rows of rowLength pixels),
// keeping every sampleSize-th pixel from the middle of each cell, opaque.
bool BltToBitmap(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels, UINTN rowLength, UINTN width, UINTN height,
                 UINT32 sampleSize, SkBitmap *bitmap);

// A sampled copy of a decoded bitmap (sampleSize 1 leaves it as it is).
bool SampleBitmap(SkBitmap *bitmap, UINT32 sampleSize);
