// JFIF pictures through the engine's baseline JPEG decoder: 8-bit Y, Cb, Cr
// with chroma at 1x1 and luma at 1x1 or 2x2, marked by an APP0 "JFIF"
// segment. Anything else is refused, never drawn black.
#pragma once

#include <span>

#include "engine/core/pictures/jpeg_markers.h"
#include "ui/runtime/pictures/image_decoder.h"

struct JfifLayout {
  bool HasJfifMark = false;
  JpegPicture Picture;
};

// Walks the segments by their lengths from SOI to SOS: an APP0 "JFIF\0"
// segment, both quantisation tables, all four Huffman tables and one
// three-component baseline frame must be there; a restart interval, a
// segment that does not fit the file, or a picture of more than
// kMaxDecodedPixels fails.
bool ParseJfifMarkers(std::span<const UINT8> file, JfifLayout *layout);

class CJfifImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Jpeg; }

 protected:
  bool OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) override;
};
