#include "ui/runtime/pictures/bmp_image_decoder.h"

#include "SkBitmap.h"
#include "engine/core/pictures/bmp_decoder.h"
#include "ui/runtime/pictures/picture_bytes.h"

bool CBmpImageDecoder::OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) {
  StreamBytes bytes;
  if (!ReadWholeStream(stream, bytes)) return false;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
  UINTN bltSize = 0;
  UINTN height = 0;
  UINTN width = 0;
  if (ConvertBmpToBltBuffer(bytes.Data.get(), bytes.Size, &blt, &bltSize, &height, &width) != EFI_SUCCESS) return false;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(blt);
  return BltToBitmap(pixels.get(), width, width, height, SampleSize, bitmap);
}
