// The thin layer over the Graphics Output Protocol: rectangle copies from
// the full-screen bitmap, and a whole-screen back buffer that can capture
// the screen and put it back around a boot or a driver action.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/protocols/graphics.h"
#include "ui/runtime/views/view_rect.h"

class CScreen {
 public:
  // Records the output and its mode's size; keeps no back buffer.
  void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL *output, UINT32 width, UINT32 height);

  // Replaces the back buffer by the screen's pixels now (none when it
  // cannot be allocated).
  void CaptureToBackBuffer();
  // Writes the back buffer to the screen; nothing without one.
  void Flush();
  // Copies each rectangle of a full-screen pixel buffer to the same place.
  void FlushRects(INT32 count, const ViewRect *rects, const UINT32 *pixels);
  // Fills the whole screen with black.
  void Clear();

  EFI_GRAPHICS_OUTPUT_PROTOCOL *Output() const { return output_; }
  UINT32 Width() const { return width_; }
  UINT32 Height() const { return height_; }
  bool HasBackBuffer() const { return static_cast<bool>(backBuffer_); }
  // Pixels written to the screen since power-on, for measurements.
  UINT64 PixelsSent() const { return pixelsSent_; }

 private:
  friend CScreen *GetScreen();
  CScreen() = default;

  EFI_GRAPHICS_OUTPUT_PROTOCOL *output_ = nullptr;
  UINT32 width_ = 0;
  UINT32 height_ = 0;
  UINT64 pixelsSent_ = 0;
  PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> backBuffer_;
};

CScreen *GetScreen();
