// Rectangle copies clipped to the panel's picture.
#include "ui/runtime/pointer/panel_picture_copy.h"

#include <cstring>

namespace {

constexpr UINTN kBytesPerPixel = 4;
constexpr UINTN kLargestSide = 0x7FFFFFFF;

// The part of the rectangle on the picture, as the first picture column and
// row, the matching buffer column and row, and the size.
struct ClippedRect {
  INT64 PictureX = 0;
  INT64 PictureY = 0;
  UINTN BufferX = 0;
  UINTN BufferY = 0;
  INT64 Width = 0;
  INT64 Height = 0;
  UINTN RowPixels = 0;  // buffer row length in pixels
};

bool Clip(const PanelPicture &picture, const PanelBltRect &rect, ClippedRect &out) {
  if (picture.Pixels == nullptr || picture.Width <= 0 || picture.Height <= 0) return false;
  if (rect.Width == 0 || rect.Height == 0) return false;
  // Screen coordinates are far below this; larger sizes are cut before the sums.
  const INT64 width = rect.Width > kLargestSide ? static_cast<INT64>(kLargestSide) : static_cast<INT64>(rect.Width);
  const INT64 height = rect.Height > kLargestSide ? static_cast<INT64>(kLargestSide) : static_cast<INT64>(rect.Height);
  if (rect.PictureX >= picture.Width || rect.PictureY >= picture.Height) return false;
  if (rect.PictureX + width <= 0 || rect.PictureY + height <= 0) return false;

  const INT64 left = rect.PictureX < 0 ? 0 : rect.PictureX;
  const INT64 top = rect.PictureY < 0 ? 0 : rect.PictureY;
  const INT64 right = rect.PictureX + width > picture.Width ? picture.Width : rect.PictureX + width;
  const INT64 bottom = rect.PictureY + height > picture.Height ? picture.Height : rect.PictureY + height;

  out.PictureX = left;
  out.PictureY = top;
  out.BufferX = rect.BufferX + static_cast<UINTN>(left - rect.PictureX);
  out.BufferY = rect.BufferY + static_cast<UINTN>(top - rect.PictureY);
  out.Width = right - left;
  out.Height = bottom - top;
  out.RowPixels = rect.Delta != 0 ? rect.Delta / kBytesPerPixel : rect.Width;
  return out.Width > 0 && out.Height > 0;
}

}  // namespace

UINTN CopyIntoPanelPicture(const PanelPicture &picture, const UINT32 *buffer, const PanelBltRect &rect) {
  ClippedRect clip;
  if (buffer == nullptr || !Clip(picture, rect, clip)) return 0;
  for (INT64 row = 0; row < clip.Height; row++) {
    UINT32 *to = picture.Pixels + (clip.PictureY + row) * picture.Width + clip.PictureX;
    const UINT32 *from = buffer + (clip.BufferY + row) * clip.RowPixels + clip.BufferX;
    memcpy(to, from, static_cast<size_t>(clip.Width) * kBytesPerPixel);
  }
  return static_cast<UINTN>(clip.Width * clip.Height);
}

UINTN CopyFromPanelPicture(const PanelPicture &picture, UINT32 *buffer, const PanelBltRect &rect) {
  ClippedRect clip;
  if (buffer == nullptr || !Clip(picture, rect, clip)) return 0;
  for (INT64 row = 0; row < clip.Height; row++) {
    const UINT32 *from = picture.Pixels + (clip.PictureY + row) * picture.Width + clip.PictureX;
    UINT32 *to = buffer + (clip.BufferY + row) * clip.RowPixels + clip.BufferX;
    memcpy(to, from, static_cast<size_t>(clip.Width) * kBytesPerPixel);
  }
  return static_cast<UINTN>(clip.Width * clip.Height);
}
