/*
 * Decodes a PNG stream into a 32-bit bitmap by stages that each can refuse the file: the whole
 * stream goes into memory, signature and chunk bounds are tested, the codec's header gives the
 * size for the limits, and a trial read goes through all rows. Then the codec decodes the same
 * bytes and the result is sampled. The header check comes before the trial read, so an oversized
 * picture costs no row decoding.
 */
#include "ui/runtime/pictures/png_image_decoder.h"

#include <memory>

#include "SkBitmap.h"
#include "SkCodec.h"
#include "SkData.h"
#include "platform/memory.h"
#include "ui/runtime/pictures/picture_bytes.h"
#include "ui/runtime/pictures/png_data_check.h"

namespace {

constexpr UINT8 kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool HasPngSignature(std::span<const UINT8> head) {
  return head.size() >= sizeof(kPngSignature) && CompareMem(head.data(), kPngSignature, sizeof(kPngSignature)) == 0;
}

bool CPngImageDecoder::OnDecode(SkStream *stream, SkBitmap *bitmap, DecodeMode mode) {
  StreamBytes bytes;
  if (!ReadWholeStream(stream, bytes) || !HasPngSignature({bytes.Data.get(), bytes.Size}) ||
      !PngChunksLieInside({bytes.Data.get(), bytes.Size}))
    return false;
  // The data object borrows the buffer. Since bytes is declared first it is destroyed last, after
  // the codec that reads from it.
  sk_sp<SkData> data = SkData::MakeWithoutCopy(bytes.Data.get(), bytes.Size);
  std::unique_ptr<SkCodec> codec(SkCodec::NewFromData(data.get()));
  if (!codec) return false;
  const SkImageInfo &encoded = codec->getInfo();
  // The sign tests come before the casts, and the product is formed in 64 bits so that it cannot
  // wrap.
  if (encoded.width() <= 0 || encoded.height() <= 0 || static_cast<UINT32>(encoded.width()) > kMaxPictureSide ||
      static_cast<UINT32>(encoded.height()) > kMaxPictureSide ||
      static_cast<UINT64>(encoded.width()) * static_cast<UINT64>(encoded.height()) > kMaxDecodedPixels)
    return false;
  // A damaged or truncated file is refused whole, not shown in part.
  if (!PngDataReadsWhole({bytes.Data.get(), bytes.Size})) return false;
  const SkAlphaType alpha = encoded.alphaType() == kOpaque_SkAlphaType ? kOpaque_SkAlphaType : kPremul_SkAlphaType;
  const SkImageInfo info = SkImageInfo::MakeN32(encoded.width(), encoded.height(), alpha);
  if (!bitmap->tryAllocPixels(info)) return false;
  if (codec->getPixels(info, bitmap->getPixels(), bitmap->rowBytes()) != SkCodec::kSuccess) {
    bitmap->reset();
    return false;
  }
  return SampleBitmap(bitmap, SampleSize);
}
