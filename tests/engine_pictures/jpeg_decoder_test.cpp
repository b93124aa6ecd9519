// JPEG files made by the imaging library decode to what the library itself
// reads from them, within the decoder's fixed-point and chroma-sampling
// error; every other kind of JPEG, and every damaged one, is refused.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/pictures/jpeg_decoder.h"
#include "platform/pool.h"
#include "tests/engine_pictures/pictures.h"

namespace pictures {
namespace {

using Bytes = std::vector<UINT8>;

// The offset of the first marker FF <code> of the file's headers.
size_t FindMarker(const Bytes &file, UINT8 code) {
  for (size_t at = 2; at + 1 < file.size();) {
    if (file[at] != 0xFF) break;
    if (file[at + 1] == code) return at;
    at += 2 + (size_t(file[at + 2]) << 8 | file[at + 3]);
  }
  ADD_FAILURE() << "no marker " << int(code);
  return 0;
}

// The offset of the first table of a DHT segment with this class and id.
size_t FindHuffmanTable(const Bytes &file, UINT8 classAndId) {
  for (size_t at = 2; at + 1 < file.size() && file[at] == 0xFF && file[at + 1] != 0xDA;) {
    const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
    if (file[at + 1] == 0xC4) {
      for (size_t table = at + 4; table < at + 2 + length;) {
        if (file[table] == classAndId) return table;
        size_t values = 0;
        for (size_t i = 1; i <= 16; ++i) values += file[table + i];
        table += 17 + values;
      }
    }
    at += 2 + length;
  }
  ADD_FAILURE() << "no Huffman table " << int(classAndId);
  return 0;
}

size_t EntropyStart(const Bytes &file) {
  const size_t scan = FindMarker(file, 0xDA);
  return scan + 2 + (size_t(file[scan + 2]) << 8 | file[scan + 3]);
}

struct Expected {
  const char *Stem;
  UINTN Width;
  UINTN Height;
};

const Expected kBaseline[] = {
    {"full_chroma_37x21", 37, 21},
    {"quarter_chroma_100x75", 100, 75},
    {"quarter_chroma_64x50", 64, 50},
};

TEST_F(PictureTest, BaselinePicturesMatchTheLibrarysDecoding) {
  for (const Expected &picture : kBaseline) {
    SCOPED_TRACE(picture.Stem);
    const Bytes file = ReadFixture(std::string(picture.Stem) + ".jpg");
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
    UINTN size = 0, height = 0, width = 0;
    ASSERT_EQ(DecodeJpeg(file, &blt, &size, &height, &width), EFI_SUCCESS);
    EXPECT_EQ(width, picture.Width);
    EXPECT_EQ(height, picture.Height);
    EXPECT_EQ(size, picture.Width * picture.Height * 4);
    const Difference difference = Compare(FromBlt(blt, width, height), ReadExpected(picture.Stem));
    // The fixed-point steps round down, which leaves red and blue some 2.5
    // darker on average; pixels at edges differ more.
    for (const double mean : difference.MeanPerChannel) EXPECT_LT(mean, 4.0);
    EXPECT_LE(difference.Max, 24);
    FreePool(blt);
  }
}

void SetU16BigEndian(Bytes &file, size_t at, UINT16 value) {
  file[at] = UINT8(value >> 8);
  file[at + 1] = UINT8(value);
}

const Damage kRefused[] = {
    {"progressive frame", "progressive_32x32.jpg", [](Bytes &) {}},
    {"chroma at half width", "half_chroma_32x16.jpg", [](Bytes &) {}},
    {"one component", "grey_16x16.jpg", [](Bytes &) {}},
    {"chroma sampled 2x1", "full_chroma_37x21.jpg", [](Bytes &f) { f[FindMarker(f, 0xC0) + 14] = 0x21; }},
    {"huge dimensions", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       SetU16BigEndian(f, FindMarker(f, 0xC0) + 5, 0xFFFF);
       SetU16BigEndian(f, FindMarker(f, 0xC0) + 7, 0xFFFF);
     }},
    {"2^30 padded pixels", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       SetU16BigEndian(f, FindMarker(f, 0xC0) + 5, 32768 - 15);
       SetU16BigEndian(f, FindMarker(f, 0xC0) + 7, 32768);
     }},
    {"restart interval", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       const Bytes restart = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x02};
       f.insert(f.begin() + std::ptrdiff_t(FindMarker(f, 0xDA)), restart.begin(), restart.end());
     }},
    {"restart marker inside the scan", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       const size_t middle = (EntropyStart(f) + f.size()) / 2;
       const Bytes marker = {0xFF, 0xD0};
       f.insert(f.begin() + std::ptrdiff_t(middle), marker.begin(), marker.end());
     }},
    {"more Huffman values than the segment holds", "full_chroma_37x21.jpg",
     [](Bytes &f) { f[FindHuffmanTable(f, 0x00) + 16] = 0xFF; }},
    {"code counts no prefix code has", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       // Three codes of one bit, with the total kept.
       const size_t table = FindHuffmanTable(f, 0x10);
       int moved = 3 - f[table + 1];
       f[table + 1] = 3;
       for (size_t i = 16; i >= 2 && moved > 0; --i) {
         const int taken = std::min<int>(moved, f[table + i]);
         f[table + i] = UINT8(f[table + i] - taken);
         moved -= taken;
       }
     }},
    {"missing AC chroma table", "full_chroma_37x21.jpg", [](Bytes &f) { f[FindHuffmanTable(f, 0x11)] = 0x13; }},
    {"missing chroma quantisation table", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       const size_t segment = FindMarker(f, 0xDB);
       // Whether the tables share one segment or not, give the second id 2.
       for (size_t at = segment; at + 1 < f.size(); at += 2 + (size_t(f[at + 2]) << 8 | f[at + 3])) {
         if (f[at + 1] != 0xDB) continue;
         for (size_t table = at + 4; table < at + 2 + (size_t(f[at + 2]) << 8 | f[at + 3]); table += 65)
           if (f[table] == 0x01) f[table] = 0x02;
       }
     }},
    {"16-bit quantisation table", "full_chroma_37x21.jpg", [](Bytes &f) { f[FindMarker(f, 0xDB) + 4] |= 0x10; }},
    {"no scan", "full_chroma_37x21.jpg",
     [](Bytes &f) {
       f.resize(FindMarker(f, 0xDA));
       f.insert(f.end(), {0xFF, 0xD9});
     }},
    {"segment longer than the file", "full_chroma_37x21.jpg",
     [](Bytes &f) { SetU16BigEndian(f, FindMarker(f, 0xE0) + 2, 0xFFFF); }},
    {"end of image missing", "full_chroma_37x21.jpg", [](Bytes &f) { f.resize(f.size() - 2); }},
    {"not a JPEG file", "rgb_7x5.bmp", [](Bytes &) {}},
};

TEST_F(PictureTest, OtherKindsAndDamagedFilesAreRefused) { ExpectRefused(DecodeJpeg, kRefused); }

// A frame of 16000 x 16000 over the few hundred bytes of a small picture's
// scan: far too little data for its blocks, so it is refused before the
// size of its pixels is even asked of the caller.
TEST_F(PictureTest, FrameLargerThanItsDataCouldFillIsRefusedBeforeAnyBuffer) {
  Bytes file = ReadFixture("full_chroma_37x21.jpg");
  const size_t frame = FindMarker(file, 0xC0);
  constexpr UINT16 kSide = 16000;
  SetU16BigEndian(file, frame + 5, kSide);
  SetU16BigEndian(file, frame + 7, kSide);
  const ExactCopy copy(file, file.size());
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel{};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = &pixel;
  UINTN size = sizeof(pixel), height = 0, width = 0;
  EXPECT_EQ(DecodeJpeg(copy.Bytes(), &blt, &size, &height, &width), EFI_UNSUPPORTED);
  EXPECT_EQ(size, sizeof(pixel));
}

TEST_F(PictureTest, JpegCutAnywhereIsRefusedWithoutReadingPastTheCut) {
  for (const char *name : {"full_chroma_37x21.jpg", "quarter_chroma_64x50.jpg"}) {
    SCOPED_TRACE(name);
    const Bytes file = ReadFixture(name);
    for (size_t cut = 0; cut < file.size(); ++cut) {
      const ExactCopy copy(file, cut);
      EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
      UINTN size = 0, height = 0, width = 0;
      ASSERT_EQ(DecodeJpeg(copy.Bytes(), &blt, &size, &height, &width), EFI_UNSUPPORTED) << "cut at " << cut;
    }
    EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
  }
}

}  // namespace
}  // namespace pictures
