// BMP files of every depth the decoder reads give exactly the pixels the
// imaging library reads from them; other and damaged files are refused
// without a read past their end.
#include <string>
#include <vector>

#include "platform/pool.h"
#include "tests/engine_pictures/pictures.h"

namespace pictures {
namespace {

using Bytes = std::vector<UINT8>;

const char *const kBmpStems[] = {
    "mono_9x6",                // 1 bit: the ninth pixel is the top bit of a second byte
    "nibbles_11x7",            // 4 bits, high nibble first
    "indexed_13x9",            // 8 bits
    "rgb_7x5",                 // 24 bits, rows padded by 3 bytes
    "rgba_5x4",                // 32 bits, the fourth byte skipped
    "indexed_v5_header_10x3",  // the palette after a 124-byte header, spare bytes before the pixels
};

TEST_F(PictureTest, EveryDepthGivesTheLibrarysPixels) {
  for (const char *stem : kBmpStems) {
    SCOPED_TRACE(stem);
    const Bytes file = ReadFixture(std::string(stem) + ".bmp");
    const RgbPicture expected = ReadExpected(stem);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
    UINTN size = 0, height = 0, width = 0;
    ASSERT_EQ(DecodeBmp(file, &blt, &size, &height, &width), EFI_SUCCESS);
    EXPECT_EQ(width, expected.Width);
    EXPECT_EQ(height, expected.Height);
    EXPECT_EQ(size, width * height * 4);
    EXPECT_EQ(FromBlt(blt, width, height).Pixels, expected.Pixels);
    FreePool(blt);
  }
}

void SetU32(Bytes &file, size_t at, UINT32 value) {
  for (int i = 0; i < 4; ++i) file[at + i] = UINT8(value >> (8 * i));
}

constexpr size_t kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBits = 28, kCompression = 30;

const Damage kRefused[] = {
    {"run-length compression", "indexed_13x9.bmp", [](Bytes &f) { SetU32(f, kCompression, 1); }},
    {"16 bits a pixel", "rgb_7x5.bmp", [](Bytes &f) { f[kBits] = 16; }},
    {"not BM", "rgb_7x5.bmp", [](Bytes &f) { f[1] = 'A'; }},
    {"a 12-byte core header", "rgb_7x5.bmp", [](Bytes &f) { SetU32(f, kHeaderSize, 12); }},
    {"a header that puts the palette past the end", "indexed_13x9.bmp",
     [](Bytes &f) { SetU32(f, kHeaderSize, 0xFFFFFFF0); }},
    {"2^30 pixels", "rgb_7x5.bmp",
     [](Bytes &f) {
       SetU32(f, kWidth, 0x8000);
       SetU32(f, kHeight, 0x8000);
     }},
    {"a pixel count of 2^32, 0 in 32 bits", "rgb_7x5.bmp",
     [](Bytes &f) {
       SetU32(f, kWidth, 0x10000);
       SetU32(f, kHeight, 0x10000);
     }},
    {"a row of 2^32 bits, 0 in 32 bits", "rgba_5x4.bmp",
     [](Bytes &f) {
       SetU32(f, kWidth, 0x08000000);
       SetU32(f, kHeight, 1);
     }},
    {"a top-down height", "rgb_7x5.bmp", [](Bytes &f) { SetU32(f, kHeight, UINT32(-5)); }},
    {"no pixels", "rgb_7x5.bmp", [](Bytes &f) { SetU32(f, kWidth, 0); }},
    {"pixel data past the end", "rgb_7x5.bmp", [](Bytes &f) { SetU32(f, kPixelOffset, 58); }},
    {"more rows than the file holds", "mono_9x6.bmp", [](Bytes &f) { SetU32(f, kHeight, 7); }},
};

TEST_F(PictureTest, OtherAndDamagedBmpFilesAreRefused) { ExpectRefused(DecodeBmp, kRefused); }

// Row padding is at most 3 bytes, so every cut of 4 bytes or more loses
// pixels or header.
TEST_F(PictureTest, BmpCutShortIsRefusedWithoutReadingPastTheCut) {
  for (const char *stem : kBmpStems) {
    SCOPED_TRACE(stem);
    const Bytes file = ReadFixture(std::string(stem) + ".bmp");
    for (size_t cut = 0; cut + 4 <= file.size(); ++cut) {
      const ExactCopy copy(file, cut);
      EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
      UINTN size = 0, height = 0, width = 0;
      ASSERT_EQ(DecodeBmp(copy.Bytes(), &blt, &size, &height, &width), EFI_UNSUPPORTED) << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace pictures
