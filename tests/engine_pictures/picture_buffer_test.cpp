// The buffer convention of both decoders: a buffer allocated for the caller,
// the size a too-small buffer needs, a caller's buffer filled (and for JPEG
// cropped) in place and never freed, and a clean failure when the pool is
// exhausted.
#include <string>
#include <vector>

#include "platform/pool.h"
#include "tests/engine_pictures/pictures.h"

namespace pictures {
namespace {

using Bytes = std::vector<UINT8>;

struct Case {
  const char *Stem;
  const char *Extension;
  Decode Convert;
  UINTN Width;
  UINTN Height;
  UINTN Needed;  // bytes of the buffer the decoder works in
};

// The JPEG decoder works on whole 16 x 16 blocks.
const Case kCases[] = {
    {"rgb_7x5", ".bmp", DecodeBmp, 7, 5, 7 * 5 * 4},
    {"mono_9x6", ".bmp", DecodeBmp, 9, 6, 9 * 6 * 4},
    {"full_chroma_37x21", ".jpg", DecodeJpeg, 37, 21, 48 * 32 * 4},
    {"quarter_chroma_100x75", ".jpg", DecodeJpeg, 100, 75, 112 * 80 * 4},
    {"quarter_chroma_64x50", ".jpg", DecodeJpeg, 64, 50, 64 * 64 * 4},
};

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kFill = {0xAB, 0xCD, 0xEF, 0x12};
constexpr UINTN kUntouched = 0xDEAD;

bool Same(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &a, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &b) {
  return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red && a.Reserved == b.Reserved;
}

// The decoding into a buffer of its own, for comparison.
RgbPicture Reference(const Case &c, const Bytes &file) {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
  UINTN size = 0, height = 0, width = 0;
  EXPECT_EQ(c.Convert(file, &blt, &size, &height, &width), EFI_SUCCESS);
  RgbPicture picture = FromBlt(blt, width, height);
  FreePool(blt);
  return picture;
}

TEST_F(PictureTest, NoBufferGetsOneTheCallerOwns) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.Stem);
    const Bytes file = ReadFixture(std::string(c.Stem) + c.Extension);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
    UINTN size = kUntouched, height = 0, width = 0;
    ASSERT_EQ(c.Convert(file, &blt, &size, &height, &width), EFI_SUCCESS);
    ASSERT_NE(blt, nullptr);
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
    EXPECT_EQ(size, c.Width * c.Height * 4);
    EXPECT_EQ(Machine().LivePoolBlocks(), 1u);
    FreePool(blt);
    EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
  }
}

TEST_F(PictureTest, TooSmallBufferIsToldTheSizeAndLeftAlone) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.Stem);
    const Bytes file = ReadFixture(std::string(c.Stem) + c.Extension);
    std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> buffer(c.Needed / 4, kFill);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = buffer.data();
    UINTN size = c.Needed - 1, height = kUntouched, width = kUntouched;
    ASSERT_EQ(c.Convert(file, &blt, &size, &height, &width), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, c.Needed);
    EXPECT_EQ(blt, buffer.data());
    EXPECT_EQ(height, kUntouched);
    EXPECT_EQ(width, kUntouched);
    for (const EFI_GRAPHICS_OUTPUT_BLT_PIXEL &pixel : buffer) ASSERT_TRUE(Same(pixel, kFill));
    EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
  }
}

// The caller's buffer is not pool memory: freeing it would be a firmware
// rule broken, which the fixture reports.
TEST_F(PictureTest, CallersBufferHoldsThePictureFromItsStart) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.Stem);
    const Bytes file = ReadFixture(std::string(c.Stem) + c.Extension);
    const RgbPicture reference = Reference(c, file);
    std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> buffer(c.Needed / 4 + 3, kFill);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = buffer.data();
    UINTN size = buffer.size() * 4, height = 0, width = 0;
    ASSERT_EQ(c.Convert(file, &blt, &size, &height, &width), EFI_SUCCESS);
    EXPECT_EQ(blt, buffer.data());
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
    EXPECT_EQ(size, c.Width * c.Height * 4);
    EXPECT_EQ(FromBlt(blt, width, height).Pixels, reference.Pixels);
    EXPECT_TRUE(Same(buffer.back(), kFill)) << "written past the bytes needed";
    EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
  }
}

TEST_F(PictureTest, ExhaustedPoolFailsCleanlyAtEveryAllocation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.Stem);
    const Bytes file = ReadFixture(std::string(c.Stem) + c.Extension);
    EFI_STATUS status = EFI_OUT_OF_RESOURCES;
    int failed = 0;
    for (int occurrence = 1; status == EFI_OUT_OF_RESOURCES && occurrence < 8; ++occurrence) {
      Machine().ClearFaults();
      Machine().Inject({.Service = "AllocatePool", .Occurrence = occurrence});
      EFI_GRAPHICS_OUTPUT_BLT_PIXEL *blt = nullptr;
      UINTN size = 0, height = 0, width = 0;
      status = c.Convert(file, &blt, &size, &height, &width);
      if (status == EFI_OUT_OF_RESOURCES) {
        ++failed;
        EXPECT_EQ(blt, nullptr);
        EXPECT_EQ(Machine().LivePoolBlocks(), 0u);
      } else {
        EXPECT_EQ(status, EFI_SUCCESS);
        FreePool(blt);
      }
    }
    EXPECT_GE(failed, 1);
    EXPECT_EQ(status, EFI_SUCCESS);
  }
}

}  // namespace
}  // namespace pictures
