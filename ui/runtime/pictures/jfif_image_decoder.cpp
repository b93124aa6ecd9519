// The JFIF check in front of the engine's JPEG decoder, and the bitmap.
#include "ui/runtime/pictures/jfif_image_decoder.h"

#include "SkBitmap.h"
#include "engine/core/pictures/jpeg_decoder.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "ui/runtime/pictures/picture_bytes.h"

namespace {

constexpr UINT8 kMarkerPrefix = 0xFF;
constexpr UINT8 kApplication0 = 0xE0;
constexpr UINT8 kJfifIdentifier[] = {'J', 'F', 'I', 'F', 0};
constexpr UINT16 kLengthFieldSize = 2;

bool IsJfifSegment(std::span<const UINT8> body) {
  return body.size() >= sizeof(kJfifIdentifier) &&
         CompareMem(body.data(), kJfifIdentifier, sizeof(kJfifIdentifier)) == 0;
}

}  // namespace

bool ParseJfifMarkers(std::span<const UINT8> file, JfifLayout *layout) {
  *layout = JfifLayout{};
  ByteReader in(file);
  if (in.U8() != kMarkerPrefix || in.U8() != static_cast<UINT8>(JpegMarker::StartOfImage)) return false;
  while (in.Ok()) {
    if (in.U8() != kMarkerPrefix) return false;
    UINT8 code = in.U8();
    while (code == kMarkerPrefix && in.Ok()) code = in.U8();  // fill bytes
    if (!in.Ok()) return false;
    if (code == static_cast<UINT8>(JpegMarker::RestartInterval)) return false;
    if (code == static_cast<UINT8>(JpegMarker::StartOfScan)) break;
    if (code == static_cast<UINT8>(JpegMarker::EndOfImage)) return false;
    const UINT16 length = in.U16BigEndian();
    if (length < kLengthFieldSize) return false;
    const std::span<const UINT8> body = in.Take(length - kLengthFieldSize);
    if (!in.Ok()) return false;
    if (code == kApplication0 && IsJfifSegment(body)) layout->HasJfifMark = true;
  }
  if (!in.Ok() || !layout->HasJfifMark) return false;
  // The tables and the frame, by the engine's own walk.
  if (!ParseJpegMarkers(file, &layout->Picture)) return false;
  const UINT64 pixels = static_cast<UINT64>(layout->Picture.Width) * layout->Picture.Height;
  return pixels <= kMaxDecodedPixels;
}

bool CJfifImageDecoder::OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) {
  StreamBytes bytes;
  if (!ReadWholeStream(stream, bytes)) return false;
  JfifLayout layout;
  if (!ParseJfifMarkers({bytes.Data.get(), bytes.Size}, &layout)) return false;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
  UINTN bltSize = 0;
  UINTN height = 0;
  UINTN width = 0;
  UINT32 widthScratch = 0;
  // Unsupported sampling, damaged or truncated entropy data: refused.
  if (ConvertJpegToBltBuffer(bytes.Data.get(), bytes.Size, &blt, &bltSize, &height, &widthScratch, &width) !=
      EFI_SUCCESS)
    return false;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(blt);
  return BltToBitmap(pixels.get(), width, width, height, SampleSize, bitmap);
}
