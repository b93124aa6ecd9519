// Whole-stream reads and sampled bitmaps.
#include "ui/runtime/pictures/picture_bytes.h"

#include "SkBitmap.h"
#include "SkColorPriv.h"
#include "SkStream.h"
#include "ui/runtime/pictures/image_decoder.h"

bool ReadWholeStream(SkStream *stream, StreamBytes &out) {
  if (stream == nullptr || !stream->rewind() || !stream->hasLength()) return false;
  const size_t length = stream->getLength();
  if (length == 0 || length > kMaxEncodedBytes) return false;
  out.Data = PoolPtr<UINT8>::Allocate(length);
  if (!out.Data) return false;
  if (stream->read(out.Data.get(), length) != length) return false;
  out.Size = length;
  return true;
}

namespace {

// The scaled size and the offset of the kept pixel within each cell.
struct Sampling {
  int Width = 0;
  int Height = 0;
  UINTN Offset = 0;
};

Sampling Sample(UINTN width, UINTN height, UINT32 sampleSize) {
  const UINT32 step = sampleSize == 0 ? 1 : sampleSize;
  Sampling s;
  s.Width = static_cast<int>(width / step > 0 ? width / step : 1);
  s.Height = static_cast<int>(height / step > 0 ? height / step : 1);
  s.Offset = step / 2;
  return s;
}

}  // namespace

bool BltToBitmap(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels, UINTN rowLength, UINTN width, UINTN height,
                 UINT32 sampleSize, SkBitmap *bitmap) {
  if (pixels == nullptr || width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return false;
  const UINT32 step = sampleSize == 0 ? 1 : sampleSize;
  const Sampling s = Sample(width, height, step);
  if (!bitmap->tryAllocPixels(SkImageInfo::MakeN32(s.Width, s.Height, kOpaque_SkAlphaType))) return false;
  for (int y = 0; y < s.Height; ++y) {
    const UINTN sourceY = y * step + s.Offset < height ? y * step + s.Offset : height - 1;
    uint32_t *row = bitmap->getAddr32(0, y);
    for (int x = 0; x < s.Width; ++x) {
      const UINTN sourceX = x * step + s.Offset < width ? x * step + s.Offset : width - 1;
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &p = pixels[sourceY * rowLength + sourceX];
      row[x] = SkPackARGB32(0xFF, p.Red, p.Green, p.Blue);
    }
  }
  return true;
}

bool SampleBitmap(SkBitmap *bitmap, UINT32 sampleSize) {
  if (sampleSize <= 1) return true;
  const Sampling s = Sample(static_cast<UINTN>(bitmap->width()), static_cast<UINTN>(bitmap->height()), sampleSize);
  SkBitmap scaled;
  if (!scaled.tryAllocPixels(bitmap->info().makeWH(s.Width, s.Height))) return false;
  for (int y = 0; y < s.Height; ++y) {
    const int sourceY = SkTMin(static_cast<int>(y * sampleSize + s.Offset), bitmap->height() - 1);
    for (int x = 0; x < s.Width; ++x) {
      const int sourceX = SkTMin(static_cast<int>(x * sampleSize + s.Offset), bitmap->width() - 1);
      *scaled.getAddr32(x, y) = *bitmap->getAddr32(sourceX, sourceY);
    }
  }
  bitmap->swap(scaled);
  return true;
}
