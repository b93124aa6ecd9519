// Copies between the input panel's picture and a caller's block-transfer
// buffer. The picture is the panel's size, rows of its width; the buffer's
// rows are Delta bytes apart (0: as wide as the rectangle), and the
// rectangle starts at (BufferX, BufferY) in it. The rectangle's position
// on the picture may reach outside: only the part on the picture moves.
#pragma once

#include "platform/uefi/types.h"

struct PanelPicture {
  UINT32 *Pixels = nullptr;
  INT64 Width = 0;
  INT64 Height = 0;
};

struct PanelBltRect {
  INT64 PictureX = 0;  // where the rectangle lies on the picture
  INT64 PictureY = 0;
  UINTN BufferX = 0;  // where it lies in the caller's buffer
  UINTN BufferY = 0;
  UINTN Width = 0;
  UINTN Height = 0;
  UINTN Delta = 0;  // bytes per buffer row
};

// Buffer to picture. Returns the number of pixels copied.
UINTN CopyIntoPanelPicture(const PanelPicture &picture, const UINT32 *buffer, const PanelBltRect &rect);
// Picture to buffer. Returns the number of pixels copied.
UINTN CopyFromPanelPicture(const PanelPicture &picture, UINT32 *buffer, const PanelBltRect &rect);
