// The PNG codec on files made with zlib alone: a sound one decodes to its
// known colours, damaged ones are refused without reading out of bounds.
#include <gtest/gtest.h>

#include <vector>

#include "SkBitmap.h"
#include "SkCodec.h"
#include "SkData.h"
#include "tests/deps/fixture_files.h"

namespace {

// The colours make_png.py writes into each 8x8 quadrant of a 16x16 image.
const SkColor kTopLeft = SkColorSetRGB(220, 20, 60);
const SkColor kTopRight = SkColorSetRGB(34, 139, 34);
const SkColor kBottomLeft = SkColorSetRGB(30, 144, 255);
const SkColor kBottomRight = SkColorSetRGB(255, 215, 0);

SkCodec::Result Decode(const std::vector<unsigned char> &file, SkBitmap &bitmap) {
  sk_sp<SkData> data(SkData::NewWithCopy(file.data(), file.size()));
  std::unique_ptr<SkCodec> codec(SkCodec::NewFromData(data.get()));
  if (!codec) return SkCodec::kInvalidInput;
  const SkImageInfo info = codec->getInfo().makeColorType(kN32_SkColorType).makeAlphaType(kPremul_SkAlphaType);
  if (!bitmap.tryAllocPixels(info)) return SkCodec::kInvalidParameters;
  return codec->getPixels(info, bitmap.getPixels(), bitmap.rowBytes());
}

TEST(PngCodec, DecodesEveryRowAndFilter) {
  SkBitmap bitmap;
  ASSERT_EQ(Decode(ReadFixture("quadrants.png"), bitmap), SkCodec::kSuccess);
  ASSERT_EQ(bitmap.width(), 16);
  ASSERT_EQ(bitmap.height(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const SkColor expected = y < 8 ? (x < 8 ? kTopLeft : kTopRight) : (x < 8 ? kBottomLeft : kBottomRight);
      ASSERT_EQ(bitmap.getColor(x, y), expected) << "at " << x << "," << y;
    }
  }
}

TEST(PngCodec, RefusesDamagedFiles) {
  const std::vector<unsigned char> sound = ReadFixture("quadrants.png");
  std::vector<unsigned char> header(sound.begin(), sound.begin() + 20);
  std::vector<unsigned char> badHeaderCrc = sound;
  badHeaderCrc[29] ^= 0x80;  // IHDR's CRC: 8 signature + 8 + 13 data bytes in

  struct DamagedCase {
    const char *Name;
    std::vector<unsigned char> File;
  };
  const DamagedCase cases[] = {
      {"truncated inside the image data", ReadFixture("truncated.png")},
      {"image data CRC wrong", ReadFixture("bad_crc.png")},
      {"header CRC wrong", badHeaderCrc},
      {"cut inside the header", header},
  };
  for (const DamagedCase &c : cases) {
    SkBitmap bitmap;
    EXPECT_NE(Decode(c.File, bitmap), SkCodec::kSuccess) << c.Name;
  }
}

}  // namespace
