// Fixture files, PPM reading and picture comparison.
#include "tests/engine_pictures/pictures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/core/pictures/bmp_decoder.h"
#include "engine/core/pictures/jpeg_decoder.h"
#include "platform/services.h"

namespace pictures {

// Reads fixture files into byte vectors, turns expected PPM files and decoded pixels into the same
// red, green, blue layout, and measures how far two such pictures differ. Two thin wrappers give
// the BMP and JPEG converters one signature, so ExpectRefused and table-driven tests can take
// either. ExpectRefused damages a fixture, hands the decoder an exactly sized copy, and checks the
// status, the pixel pointer and the pool.
std::vector<UINT8> ReadFixture(const std::string &name) {
  std::ifstream in(std::string(FOYER_PICTURE_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RgbPicture ReadExpected(const std::string &stem) {
  const std::vector<UINT8> file = ReadFixture(stem + ".ppm");
  const std::string text(file.begin(), file.end());
  std::istringstream header(text);
  std::string magic;
  unsigned maxValue = 0;
  RgbPicture picture;
  header >> magic >> picture.Width >> picture.Height >> maxValue;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxValue, 255u);
  // Only one byte may be skipped, since the first pixel value can itself be 0x0A or 0x20 and look
  // like whitespace.
  const auto start = static_cast<size_t>(header.tellg()) + 1;  // one whitespace byte after the header
  picture.Pixels.assign(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
  EXPECT_EQ(picture.Pixels.size(), picture.Width * picture.Height * 3);
  return picture;
}

// Blt pixels are stored blue first with a reserved byte; that byte is dropped here and the order
// reversed.
RgbPicture FromBlt(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL *pixels, UINTN width, UINTN height) {
  RgbPicture picture{width, height, {}};
  for (UINTN i = 0; i < width * height; ++i) {
    picture.Pixels.push_back(pixels[i].Red);
    picture.Pixels.push_back(pixels[i].Green);
    picture.Pixels.push_back(pixels[i].Blue);
  }
  return picture;
}

Difference Compare(const RgbPicture &a, const RgbPicture &b) {
  Difference difference;
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size()) {
    ADD_FAILURE() << "pictures of different sizes";
    // The largest possible difference makes a check on Max fail too, and returning here keeps the
    // loop from indexing past the shorter picture.
    difference.Max = 255;
    return difference;
  }
  double sums[3] = {};
  for (size_t i = 0; i < a.Pixels.size(); ++i) {
    const int delta = std::abs(int(a.Pixels[i]) - int(b.Pixels[i]));
    // The index modulo 3 picks the channel: index 4 is the green of the second pixel.
    sums[i % 3] += delta;
    if (delta > difference.Max) difference.Max = delta;
  }
  for (int channel = 0; channel < 3; ++channel)
    difference.MeanPerChannel[channel] = sums[channel] / double(a.Width * a.Height);
  return difference;
}

EFI_STATUS DecodeBmp(std::span<const UINT8> file, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height,
                     UINTN *width) {
  return ConvertBmpToBltBuffer(file.data(), file.size(), blt, bltSize, height, width);
}

EFI_STATUS DecodeJpeg(std::span<const UINT8> file, EFI_GRAPHICS_OUTPUT_BLT_PIXEL **blt, UINTN *bltSize, UINTN *height,
                      UINTN *width) {
  // The JPEG converter has one output more than Decode offers; it is dropped here.
  UINT32 widthScratch = 0;
  return ConvertJpegToBltBuffer(file.data(), file.size(), blt, bltSize, height, &widthScratch, width);
}

// The size may not exceed the bytes given. An empty copy still owns one byte, while Bytes()
// reports a length of zero.
ExactCopy::ExactCopy(std::span<const UINT8> bytes, UINTN size) : data_(new UINT8[size == 0 ? 1 : size]), size_(size) {
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), data_.get());
}

// Set directly rather than recorded once, so that the cases can also run
// one after another in one process.
void PictureTest::SetUp() {
  gImageHandle = Machine().FirmwareImage();
  gST = ST();
  gBS = BS();
  gRT = RT();
}

void ExpectRefused(Decode decode, std::span<const Damage> damages) {
  for (const Damage &damage : damages) {
    SCOPED_TRACE(damage.What);
    // Read anew for each entry, so one damage never adds to another.
    std::vector<UINT8> file = ReadFixture(damage.File);
    damage.Apply(file);
    // Copied after the damage, which may have lengthened or shortened the file.
    const ExactCopy copy(file, file.size());
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
    UINTN size = 0, height = 0, width = 0;
    EXPECT_EQ(decode(copy.Bytes(), &blt, &size, &height, &width), EFI_UNSUPPORTED);
    EXPECT_EQ(blt, nullptr);
    EXPECT_EQ(sim::Machine::Current()->LivePoolBlocks(), 0u);
  }
}

}  // namespace pictures
