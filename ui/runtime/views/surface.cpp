#include "ui/runtime/views/surface.h"

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "platform/pool.h"

UINT64 gPixelMemoryInUse = 0;

namespace {

// Larger than any screen this driver draws on, and small enough that the
// byte count fits easily.
constexpr INT32 kMaxSide = 16384;

}  // namespace

CSurface::CSurface(INT32 width, INT32 height) {
  bitmap_ = new SkBitmap();
  if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
    const UINTN bytes = static_cast<UINTN>(width) * static_cast<UINTN>(height) * sizeof(UINT32);
    pixels_ = static_cast<UINT32 *>(AllocatePool(bytes));
    if (pixels_ != nullptr) {
      width_ = width;
      height_ = height;
      gPixelMemoryInUse += bytes;
      bitmap_->installPixels(SkImageInfo::MakeN32Premul(width, height), pixels_, width * sizeof(UINT32));
      bitmap_->eraseColor(0);
    }
  }
  // Without pixels the canvas has no device, and draws nothing.
  canvas_ = pixels_ != nullptr ? new SkCanvas(*bitmap_) : new SkCanvas(0, 0);
}

CSurface::~CSurface() {
  delete canvas_;
  delete bitmap_;
  if (pixels_ != nullptr) {
    gPixelMemoryInUse -= static_cast<UINT64>(width_) * static_cast<UINT64>(height_) * sizeof(UINT32);
    FreePool(pixels_);
  }
}

void CSurface::Erase(UINT32 argb) {
  if (pixels_ != nullptr) bitmap_->eraseColor(argb);
}

bool CSurface::IsBlank() const {
  if (pixels_ == nullptr) return true;
  const UINTN count = static_cast<UINTN>(width_) * static_cast<UINTN>(height_);
  // Whole blocks are tested at once: a loop without an early way out is
  // one the compiler can widen.
  constexpr UINTN kBlock = 64;
  UINTN i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    UINT32 any = 0;
    for (UINTN j = 0; j < kBlock; ++j) any |= pixels_[i + j];
    if (any != 0) return false;
  }
  for (; i < count; ++i) {
    if (pixels_[i] != 0) return false;
  }
  return true;
}

void CSurface::SetOpaque(bool opaque) {
  if (pixels_ != nullptr) bitmap_->setAlphaType(opaque ? kOpaque_SkAlphaType : kPremul_SkAlphaType);
}
