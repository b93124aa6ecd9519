// The offscreen drawing surface of a view (and the short-lived ones of the
// event loop): 32-bit ARGB pixels it owns, a bitmap over them and a canvas
// bound to that bitmap. A surface that cannot exist (a negative size, or
// pixels that cannot be allocated) has a canvas that draws nothing.
#pragma once

#include "platform/uefi/types.h"

class SkBitmap;
class SkCanvas;

class CSurface {
 public:
  CSurface(INT32 width, INT32 height);
  CSurface(const CSurface &) = delete;
  CSurface &operator=(const CSurface &) = delete;
  ~CSurface();

  // Never NULL; drawing on the canvas of a surface without pixels does
  // nothing.
  SkCanvas *Canvas() const { return canvas_; }
  // The bitmap over the pixels (empty without pixels).
  const SkBitmap &Bitmap() const { return *bitmap_; }
  SkBitmap &Bitmap() { return *bitmap_; }
  // NULL when the surface has no pixels.
  UINT32 *Pixels() const { return pixels_; }
  bool HasPixels() const { return pixels_ != nullptr; }
  INT32 Width() const { return width_; }
  INT32 Height() const { return height_; }

  // Fills the whole surface with one ARGB value (0: transparent black).
  void Erase(UINT32 argb);
  // Every pixel is transparent black (true without pixels).
  bool IsBlank() const;
  void SetOpaque(bool opaque);

 private:
  SkCanvas *canvas_ = nullptr;
  SkBitmap *bitmap_ = nullptr;
  UINT32 *pixels_ = nullptr;
  INT32 width_ = 0;
  INT32 height_ = 0;
};

// Bytes of pixels held by all surfaces, a statistic.
extern UINT64 gPixelMemoryInUse;
