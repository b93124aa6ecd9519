// The picture decoders of the graphical setup: each turns an encoded
// stream into a 32-bit ARGB bitmap of the drawing library. The factory
// picks one by the first bytes of the stream.
#pragma once

#include "platform/uefi/types.h"

class SkBitmap;
class SkStream;

// The drawing library's own numbering of encoded formats.
enum class ImageFormat : INT32 { Unknown = 0, Bmp = 1, Gif = 2, Ico = 3, Jpeg = 4, Png = 5 };

enum class DecodeMode : UINT32 { BoundsOnly = 0, Pixels = 1 };

// Pictures larger than this are refused whatever their format: the input
// comes from any attached volume.
inline constexpr UINT32 kMaxPictureSide = 8192;
inline constexpr UINT64 kMaxDecodedPixels = 4096ull * 4096ull;
// Encoded files larger than this are not read.
inline constexpr UINT64 kMaxEncodedBytes = 32ull << 20;

class CImageDecoder {
 public:
  CImageDecoder() = default;
  CImageDecoder(const CImageDecoder &) = delete;
  CImageDecoder &operator=(const CImageDecoder &) = delete;
  virtual ~CImageDecoder() = default;

  virtual ImageFormat GetFormat() const = 0;
  // True when bitmap holds the decoded picture: premultiplied 32-bit ARGB,
  // its size the picture's divided by SampleSize.
  bool Decode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) { return OnDecode(stream, bitmap, mode); }

  UINT32 SampleSize = 1;
  bool Dither = true;

 protected:
  virtual bool OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) = 0;
};

// A new decoder for the stream (the caller deletes it); the stream is
// rewound after looking. JPEG files (FF D8 FF) always get the JFIF decoder,
// PNG files the PNG decoder, and everything else the BMP decoder.
CImageDecoder *CreateImageDecoder(SkStream *stream);
