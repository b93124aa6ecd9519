// PNG pictures through the drawing library's codec, with their alpha.
#pragma once

#include <span>

#include "ui/runtime/pictures/image_decoder.h"

// The eight bytes every PNG file opens with.
bool HasPngSignature(std::span<const UINT8> head);

class CPngImageDecoder final : public CImageDecoder {
 public:
  ImageFormat GetFormat() const override { return ImageFormat::Png; }

 protected:
  bool OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) override;
};
