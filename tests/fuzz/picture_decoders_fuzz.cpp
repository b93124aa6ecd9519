// Fuzz entry for the picture decoders: any input is decoded by both, into a
// buffer they allocate and into one of the caller's, on a simulated machine.
// A read outside the input is the address sanitizer's to catch; a leaked
// pool block, a broken firmware rule or a result that does not fit its
// buffer stops the run here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/pictures/bmp_decoder.h"
#include "engine/core/pictures/jpeg_decoder.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

constexpr UINTN kCallerPixels = 128 * 128;

template <typename Convert>
void DecodeBothWays(const sim::Machine &machine, Convert convert) {
  const size_t blocksBefore = machine.LivePoolBlocks();

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
  UINTN size = 0, height = 0, width = 0;
  if (convert(&blt, &size, &height, &width) == EFI_SUCCESS) {
    fuzz::Require(blt != nullptr && width * height * sizeof(*blt) == size);
    // Touch every pixel the result claims, so that a short buffer shows.
    volatile UINT8 sum = 0;
    for (UINTN i = 0; i < width * height; ++i) sum = UINT8(sum + blt[i].Blue);
    FreePool(blt);
  }
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);

  static std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> callers(kCallerPixels);
  blt = callers.data();
  size = callers.size() * sizeof(*blt);
  const EFI_STATUS status = convert(&blt, &size, &height, &width);
  fuzz::Require(blt == callers.data());
  if (status == EFI_SUCCESS) fuzz::Require(width * height <= callers.size() && width * height * sizeof(*blt) == size);
  if (status == EFI_BUFFER_TOO_SMALL) fuzz::Require(size > callers.size() * sizeof(*blt));
  fuzz::Require(machine.LivePoolBlocks() == blocksBefore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sim::Machine &machine = fuzz::Machine();
  // An empty input still needs a valid pointer.
  static const UINT8 kNothing = 0;
  const UINT8 *image = size == 0 ? &kNothing : data;

  DecodeBothWays(machine, [&](EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height, UINTN *width) {
    return ConvertBmpToBltBuffer(image, size, blt, bltSize, height, width);
  });
  DecodeBothWays(machine, [&](EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height, UINTN *width) {
    UINT32 widthScratch = 0;
    return ConvertJpegToBltBuffer(image, size, blt, bltSize, height, &widthScratch, width);
  });
  fuzz::Require(machine.Violations().empty());
  return 0;
}
