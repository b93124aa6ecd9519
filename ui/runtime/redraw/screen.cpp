#include "ui/runtime/redraw/screen.h"

namespace {

CScreen *gScreen = nullptr;

constexpr UINTN kPixelBytes = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);

}  // namespace

CScreen *GetScreen() {
  if (gScreen == nullptr) gScreen = new CScreen();
  return gScreen;
}

void CScreen::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL *output, UINT32 width, UINT32 height) {
  output_ = output;
  width_ = width;
  height_ = height;
  backBuffer_.reset();
}

void CScreen::CaptureToBackBuffer() {
  backBuffer_.reset();
  if (output_ == nullptr || width_ == 0 || height_ == 0) return;
  const UINTN bytes = static_cast<UINTN>(width_) * height_ * kPixelBytes;
  backBuffer_ = PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>::AllocateZero(bytes);
  if (!backBuffer_) return;
  output_->Blt(output_, backBuffer_.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, width_, height_, width_ * kPixelBytes);
}

void CScreen::Flush() {
  if (output_ == nullptr || !backBuffer_) return;
  output_->Blt(output_, backBuffer_.get(), EfiBltBufferToVideo, 0, 0, 0, 0, width_, height_, width_ * kPixelBytes);
  pixelsSent_ += static_cast<UINT64>(width_) * height_;
}

void CScreen::FlushRects(INT32 count, const ViewRect *rects, const UINT32 *pixels) {
  if (output_ == nullptr || pixels == nullptr) return;
  auto *buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(const_cast<UINT32 *>(pixels));
  const ViewRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  for (INT32 i = 0; i < count; ++i) {
    const ViewRect r = rects[i].Intersect(screen);
    if (r.IsEmpty()) continue;
    const auto left = static_cast<UINTN>(r.Left);
    const auto top = static_cast<UINTN>(r.Top);
    const auto width = static_cast<UINTN>(r.Right) - left;
    const auto height = static_cast<UINTN>(r.Bottom) - top;
    if (width == 0 || height == 0) continue;
    output_->Blt(output_, buffer, EfiBltBufferToVideo, left, top, left, top, width, height, width_ * kPixelBytes);
    pixelsSent_ += static_cast<UINT64>(width) * height;
  }
}

void CScreen::Clear() {
  if (output_ == nullptr || width_ == 0 || height_ == 0) return;
  // A fill of one pixel needs no full-screen buffer.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  output_->Blt(output_, &black, EfiBltVideoFill, 0, 0, 0, 0, width_, height_, 0);
  pixelsSent_ += static_cast<UINT64>(width_) * height_;
}
