// The decoder factory and the decoders: which decoder a stream gets, what
// each accepts, and what it refuses from an untrusted volume.
#include <gtest/gtest.h>

#include <memory>

#include "SkStream.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/ui/pictures/picture_files.h"
#include "ui/runtime/pictures/image_decoder.h"

namespace {

using picture_files::Engine;
using picture_files::Made;

// Format stays Unknown and Ok stays false when the factory returns no decoder, so a test can tell
// that from a decoder that refuses its input.
struct Decoded {
  ImageFormat Format = ImageFormat::Unknown;
  bool Ok = false;
  SkBitmap Bitmap;
};

class Decoders : public FirmwareTest {
 protected:
  void SetUp() override { RecordImageServices(nullptr, ST()); }

  Decoded Decode(const std::vector<unsigned char> &bytes, UINT32 sampleSize = 1) {
    // The last argument tells the stream not to copy, so bytes must outlive it; both are used up
    // within this call.
    SkMemoryStream stream(bytes.data(), bytes.size(), false);
    // The same stream goes to the factory and then to the decoder, so choosing by the first bytes
    // must not use them up.
    std::unique_ptr<CImageDecoder> decoder(CreateImageDecoder(&stream));
    Decoded out;
    if (!decoder) return out;
    out.Format = decoder->GetFormat();
    // Has to be set before Decode, which scales the output by it.
    decoder->SampleSize = sampleSize;
    out.Ok = decoder->Decode(&stream, &out.Bitmap, DecodeMode::Pixels);
    return out;
  }
};

TEST_F(Decoders, FirstBytesChooseTheDecoder) {
  // A bare GIF header. It matches neither JPEG nor PNG, so it lands with the BMP decoder, which
  // then refuses it.
  const std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  // Start of image, an empty APP1 segment (length 2 counts only itself) and end of image. The
  // start is enough to choose the JPEG decoder, but there is no JFIF mark and no frame to decode.
  const std::vector<unsigned char> jpegLike = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x02, 0xFF, 0xD9};
  struct Case {
    const char *Name;
    std::vector<unsigned char> Bytes;
    ImageFormat Format;
    bool Ok;
  };
  const Case cases[] = {
      {"JFIF", Engine("full_chroma_37x21.jpg"), ImageFormat::Jpeg, true},
      {"JPEG start, not JFIF", jpegLike, ImageFormat::Jpeg, false},
      {"PNG", Made("quadrants_16x8.png"), ImageFormat::Png, true},
      {"BMP", Engine("rgb_7x5.bmp"), ImageFormat::Bmp, true},
      {"GIF goes to the BMP decoder", gif, ImageFormat::Bmp, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    const Decoded d = Decode(c.Bytes);
    EXPECT_EQ(d.Format, c.Format);
    EXPECT_EQ(d.Ok, c.Ok);
  }
}

// BMP pixels must match exactly, while JPEG channels may differ by up to 24.
TEST_F(Decoders, DecodedPixelsMatchAnotherDecoder) {
  struct Case {
    const char *File;
    const char *Reference;
    int Tolerance;  // JPEG decoders round their transforms each their own way
  };
  const Case cases[] = {
      {"full_chroma_37x21.jpg", "full_chroma_37x21", 24},
      {"quarter_chroma_100x75.jpg", "quarter_chroma_100x75", 24},
      {"rgb_7x5.bmp", "rgb_7x5", 0},
      {"indexed_13x9.bmp", "indexed_13x9", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.File);
    const Decoded d = Decode(Engine(c.File));
    ASSERT_TRUE(d.Ok);
    EXPECT_EQ(d.Bitmap.colorType(), kN32_SkColorType);
    const int difference = picture_files::MaxDifferenceFromReference(d.Bitmap, c.Reference);
    // A size mismatch shows up as a negative difference, which would pass the tolerance check
    // below, so it is tested on its own.
    EXPECT_GE(difference, 0) << "size differs";
    EXPECT_LE(difference, c.Tolerance);
  }
}

TEST_F(Decoders, JpegSegmentsAreWalkedByLength) {
  // Bytes inside a comment that look like a frame, a restart interval and
  // an end of image change nothing.
  const Decoded d = Decode(Made("marker_in_comment.jpg"));
  ASSERT_TRUE(d.Ok);
  // The reference is that of the plain picture, so the comment segment must change neither the
  // size nor the pixels.
  const int difference = picture_files::MaxDifferenceFromReference(d.Bitmap, "full_chroma_37x21");
  EXPECT_GE(difference, 0) << "misread the size";
  EXPECT_LE(difference, 24);
}

TEST_F(Decoders, UntrustedOrUnsupportedJpegsAreRefused) {
  std::vector<unsigned char> truncated = Engine("full_chroma_37x21.jpg");
  // Half of the file keeps the valid start, so the decoder is chosen as usual and has to notice
  // the missing data itself.
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char *Name;
    std::vector<unsigned char> Bytes;
  };
  const Case cases[] = {
      {"Exif without a JFIF mark", Made("exif_only.jpg")}, {"frame of 9000 x 9000", Made("oversize.jpg")},
      {"chroma at 2x1", Engine("half_chroma_32x16.jpg")},  {"one component", Engine("grey_16x16.jpg")},
      {"progressive", Engine("progressive_32x32.jpg")},    {"truncated", truncated},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    const Decoded d = Decode(c.Bytes);
    // The format is still Jpeg, which shows that the decoder refuses these files and not the
    // factory.
    EXPECT_EQ(d.Format, ImageFormat::Jpeg);
    EXPECT_FALSE(d.Ok);
  }
}

TEST_F(Decoders, PngKeepsItsAlphaAndDamageIsRefused) {
  const Decoded alpha = Decode(Made("alpha_6x4.png"));
  ASSERT_TRUE(alpha.Ok);
  EXPECT_EQ(alpha.Bitmap.getColor(2, 0), SkColorSetARGB(255, 255, 0, 0));
  // About half transparent. Alpha and blue get a small tolerance because colours are stored
  // multiplied by alpha and lose a little when read back.
  const SkColor half = alpha.Bitmap.getColor(2, 1);
  EXPECT_NEAR(SkColorGetA(half), 128, 1);
  EXPECT_NEAR(SkColorGetB(half), 255, 2);
  // Only alpha is checked: at alpha 0 the stored pixel keeps no colour to compare.
  EXPECT_EQ(SkColorGetA(alpha.Bitmap.getColor(2, 3)), 0u);
  EXPECT_FALSE(Decode(Made("damaged.png")).Ok);
  std::vector<unsigned char> truncated = Made("quadrants_16x8.png");
  // The closing IEND chunk takes 12 bytes, so cutting 20 also reaches into the chunk before it. A
  // missing end mark is thus not the only damage.
  truncated.resize(truncated.size() - 20);
  EXPECT_FALSE(Decode(truncated).Ok);
}

TEST_F(Decoders, SampleSizeTwoHalvesEachSide) {
  const Decoded png = Decode(Made("quadrants_16x8.png"), 2);
  ASSERT_TRUE(png.Ok);
  EXPECT_EQ(png.Bitmap.width(), 8);
  EXPECT_EQ(png.Bitmap.height(), 4);
  EXPECT_EQ(png.Bitmap.getColor(0, 0), SkColorSetARGB(255, 255, 255, 64));
  // 7,3 is the last pixel of the 8 x 4 result, so both opposite corners are checked.
  EXPECT_EQ(png.Bitmap.getColor(7, 3), SkColorSetARGB(255, 0, 0, 64));
  const Decoded jpeg = Decode(Engine("quarter_chroma_100x75.jpg"), 2);
  ASSERT_TRUE(jpeg.Ok);
  EXPECT_EQ(jpeg.Bitmap.width(), 50);
  // An odd side rounds down: 75 / 2 gives 37.
  EXPECT_EQ(jpeg.Bitmap.height(), 37);
}

}  // namespace
