// Block transfers between the input panel's picture and a caller's buffer:
// only what lies on the picture moves, and the buffer's offsets and row
// length are honoured.
#include "ui/runtime/pointer/panel_picture_copy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr INT64 kWidth = 8;
constexpr INT64 kHeight = 6;
constexpr UINT32 kBlank = 0xFFFFFFFF;

struct Picture {
  std::vector<UINT32> Pixels = std::vector<UINT32>(kWidth * kHeight, kBlank);
  PanelPicture View() { return {Pixels.data(), kWidth, kHeight}; }
  UINT32 At(INT64 x, INT64 y) const { return Pixels[y * kWidth + x]; }
};

// A buffer whose pixel at (x, y) holds y * 100 + x.
std::vector<UINT32> NumberedBuffer(UINTN rowPixels, UINTN rows) {
  std::vector<UINT32> buffer(rowPixels * rows);
  for (UINTN y = 0; y < rows; y++)
    for (UINTN x = 0; x < rowPixels; x++) buffer[y * rowPixels + x] = static_cast<UINT32>(y * 100 + x);
  return buffer;
}

TEST(PanelPictureCopy, HonoursBufferOffsetsAndRowLength) {
  Picture picture;
  const std::vector<UINT32> buffer = NumberedBuffer(10, 10);
  // A 3x2 rectangle taken from (4, 5) of a buffer 10 pixels wide, to (1, 2).
  const PanelBltRect rect{
      .PictureX = 1, .PictureY = 2, .BufferX = 4, .BufferY = 5, .Width = 3, .Height = 2, .Delta = 10 * 4};
  EXPECT_EQ(CopyIntoPanelPicture(picture.View(), buffer.data(), rect), 6u);
  EXPECT_EQ(picture.At(1, 2), 504u);
  EXPECT_EQ(picture.At(3, 2), 506u);
  EXPECT_EQ(picture.At(1, 3), 604u);
  EXPECT_EQ(picture.At(3, 3), 606u);
  EXPECT_EQ(picture.At(0, 2), kBlank);
  EXPECT_EQ(picture.At(4, 3), kBlank);
  EXPECT_EQ(picture.At(1, 4), kBlank);

  // And back, into another place of a 12-pixel-wide buffer.
  std::vector<UINT32> out(12 * 4, 0);
  const PanelBltRect back{
      .PictureX = 1, .PictureY = 2, .BufferX = 2, .BufferY = 1, .Width = 3, .Height = 2, .Delta = 12 * 4};
  EXPECT_EQ(CopyFromPanelPicture(picture.View(), out.data(), back), 6u);
  EXPECT_EQ(out[1 * 12 + 2], 504u);
  EXPECT_EQ(out[2 * 12 + 4], 606u);
  EXPECT_EQ(out[1 * 12 + 1], 0u);
  EXPECT_EQ(out[1 * 12 + 5], 0u);
}

TEST(PanelPictureCopy, DeltaZeroMeansRowsAsWideAsTheRectangle) {
  Picture picture;
  const std::vector<UINT32> buffer = NumberedBuffer(2, 2);
  EXPECT_EQ(CopyIntoPanelPicture(picture.View(), buffer.data(), {.Width = 2, .Height = 2}), 4u);
  EXPECT_EQ(picture.At(0, 1), 100u);
  EXPECT_EQ(picture.At(1, 1), 101u);
}

TEST(PanelPictureCopy, ClipsRectanglesThatReachOutsideThePicture) {
  struct ClipCase {
    INT64 X, Y;
    UINTN Width, Height;
    INT64 Left, Top, Right, Bottom;  // the picture pixels that change; right and bottom exclusive
  };
  const ClipCase cases[] = {
      {-2, -1, 4, 3, 0, 0, 2, 2},                             // over the top-left corner
      {6, 4, 5, 5, 6, 4, kWidth, kHeight},                    // over the bottom-right corner
      {-3, 1, kWidth + 6, 1, 0, 1, kWidth, 2},                // wider than the picture both ways
      {-1, -1, ~UINTN{0}, ~UINTN{0}, 0, 0, kWidth, kHeight},  // absurd sizes
      {kWidth, 0, 2, 2, 0, 0, 0, 0},                          // right of it
      {0, -5, 2, 5, 0, 0, 0, 0},                              // above it
      {0, 0, 0, 3, 0, 0, 0, 0},                               // empty
  };
  constexpr UINTN kRowPixels = 64;
  const std::vector<UINT32> buffer = NumberedBuffer(kRowPixels, 64);
  for (const ClipCase &c : cases) {
    Picture picture;
    const PanelBltRect rect{
        .PictureX = c.X, .PictureY = c.Y, .Width = c.Width, .Height = c.Height, .Delta = kRowPixels * 4};
    const UINTN expected = static_cast<UINTN>((c.Right - c.Left) * (c.Bottom - c.Top));
    EXPECT_EQ(CopyIntoPanelPicture(picture.View(), buffer.data(), rect), expected) << c.X << "," << c.Y;
    for (INT64 y = 0; y < kHeight; y++) {
      for (INT64 x = 0; x < kWidth; x++) {
        const bool inside = x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom;
        // The buffer pixel that lands at (x, y) is (x - X, y - Y).
        const UINT32 want = inside ? static_cast<UINT32>((y - c.Y) * 100 + (x - c.X)) : kBlank;
        ASSERT_EQ(picture.At(x, y), want) << "case " << c.X << "," << c.Y << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(PanelPictureCopy, NothingMovesWithoutAPictureOrABuffer) {
  std::vector<UINT32> buffer(4, 7);
  EXPECT_EQ(CopyIntoPanelPicture({}, buffer.data(), {.Width = 2, .Height = 2}), 0u);
  Picture picture;
  EXPECT_EQ(CopyFromPanelPicture(picture.View(), nullptr, {.Width = 2, .Height = 2}), 0u);
}

}  // namespace
