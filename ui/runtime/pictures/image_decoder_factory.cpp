// Choosing a decoder by the stream's first bytes.
#include "SkStream.h"
#include "ui/runtime/pictures/bmp_image_decoder.h"
#include "ui/runtime/pictures/image_decoder.h"
#include "ui/runtime/pictures/jfif_image_decoder.h"
#include "ui/runtime/pictures/png_image_decoder.h"

namespace {

constexpr UINT8 kJpegStart[] = {0xFF, 0xD8, 0xFF};
constexpr UINTN kHeadBytes = 8;

}  // namespace

CImageDecoder *CreateImageDecoder(SkStream *stream) {
  if (stream == nullptr) return nullptr;
  UINT8 head[kHeadBytes] = {};
  const size_t got = stream->read(head, sizeof head);
  stream->rewind();
  if (got >= sizeof kJpegStart && head[0] == kJpegStart[0] && head[1] == kJpegStart[1] && head[2] == kJpegStart[2])
    return new CJfifImageDecoder();
  if (HasPngSignature({head, got})) return new CPngImageDecoder();
  return new CBmpImageDecoder();
}
