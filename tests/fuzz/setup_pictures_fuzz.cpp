// Fuzz entry for the graphical setup's decoders as the image cache calls
// them: the factory picks a decoder for any input and decodes every pixel.
// A read outside the input is the address sanitizer's to catch; a bitmap
// claimed decoded without pixels, or beyond the size limits, stops the run.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "SkBitmap.h"
#include "SkStream.h"
#include "platform/services.h"
#include "tests/fuzz/fuzz_machine.h"
#include "ui/runtime/pictures/image_decoder.h"

namespace {

void DecodeAt(const uint8_t *data, size_t size, UINT32 sampleSize) {
  SkMemoryStream stream(data, size, false);
  std::unique_ptr<CImageDecoder> decoder(CreateImageDecoder(&stream));
  fuzz::Require(decoder != nullptr);
  decoder->SampleSize = sampleSize;
  SkBitmap bitmap;
  if (!decoder->Decode(&stream, &bitmap, DecodeMode::Pixels)) return;
  fuzz::Require(bitmap.getPixels() != nullptr && bitmap.colorType() == kN32_SkColorType);
  fuzz::Require(static_cast<UINT32>(bitmap.width()) <= kMaxPictureSide &&
                static_cast<UINT32>(bitmap.height()) <= kMaxPictureSide);
  volatile uint32_t sum = 0;
  for (int y = 0; y < bitmap.height(); ++y) sum = sum + *bitmap.getAddr32(bitmap.width() - 1, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  const size_t blocksBefore = machine.LivePoolBlocks();
  DecodeAt(data, size, 1);
  DecodeAt(data, size, 3);
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
  fuzz::Require(machine.Violations().empty());
  return 0;
}
