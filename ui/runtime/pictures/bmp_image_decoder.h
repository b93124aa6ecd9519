// BMP pictures through the engine's BMP decoder; also the decoder of last
// resort, which refuses whatever is not a BMP.
#pragma once

#include "ui/runtime/pictures/image_decoder.h"

class CBmpImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Bmp; }

 protected:
  bool OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) override;
};
