// Fixture files of the picture decoder tests and the comparison of decoded
// pixels with the pixels another decoder read from the same file.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/uefi/protocols/graphics.h"
#include "tests/firmware/firmware_test.h"

namespace pictures {

std::vector<UINT8> ReadFixture(const std::string &name);

// 8-bit red, green, blue triples, row after row.
struct RgbPicture {
  UINTN Width = 0;
  UINTN Height = 0;
  std::vector<UINT8> Pixels;
};

// The pixels of data/<stem>.ppm.
RgbPicture ReadExpected(const std::string &stem);
RgbPicture FromBlt(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels, UINTN width, UINTN height);

struct Difference {
  double MeanPerChannel[3] = {};  // red, green, blue
  int Max = 0;
};
Difference Compare(const RgbPicture &a, const RgbPicture &b);

// Both decoders behind one signature.
using Decode = EFI_STATUS (*)(std::span<const UINT8> file, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize,
                              UINTN *height, UINTN *width);
EFI_STATUS DecodeBmp(std::span<const UINT8> file, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height,
                     UINTN *width);
EFI_STATUS DecodeJpeg(std::span<const UINT8> file, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height,
                      UINTN *width);

// A copy of the first `size` bytes in a block of exactly that size, so that
// the address sanitizer sees any read past it.
class ExactCopy {
 public:
  ExactCopy(std::span<const UINT8> bytes, UINTN size);
  std::span<const UINT8> Bytes() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<UINT8[]> data_;
  UINTN size_ = 0;
};

// A fixture file changed so that a decoder must refuse it.
struct Damage {
  const char *What;
  const char *File;
  std::function<void(std::vector<UINT8> &)> Apply;
};

// Each damaged file is refused as unsupported, with no pixels handed out
// and nothing left in the pool.
void ExpectRefused(Decode decode, std::span<const Damage> damages);

// A machine whose pool the decoders allocate from.
class PictureTest : public FirmwareTest {
 protected:
  void SetUp() override;
};

}  // namespace pictures
