// A small screen for the view tests: a root view of the screen's size, the
// dirty rectangles the views report (kept as given, overlaps and all), a
// full-screen bitmap that compose draws into, and a copy of what a flush
// of the dirty rectangles would have put on the glass.
#pragma once

#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "tests/platform/malloc_boot_services.h"
#include "ui/runtime/views/redraw_target.h"
#include "ui/runtime/views/view.h"

class TestScreen : public CViewRedrawTarget {
 public:
  TestScreen(int width, int height) : width_(width), height_(height) {
    SetViewRedrawTarget(this);
    root_ = new CView(nullptr);
    root_->SetWidth(width);
    root_->SetHeight(height);
    bitmap_.allocPixels(SkImageInfo::MakeN32Premul(width, height));
    bitmap_.eraseColor(0);
    canvas_ = new SkCanvas(bitmap_);
    glass_.assign(static_cast<size_t>(width) * height, 0);
  }
  ~TestScreen() {
    delete root_;
    delete canvas_;
    SetViewRedrawTarget(nullptr);
  }

  void MarkViewDirty(CView *) override { renderRequested_ = true; }
  void InvalidateView(CView *view) override {
    const ViewRect r = view->GetBounds().Intersect(ScreenRect());
    if (r.IsEmpty()) return;
    if (dirty_.size() == kMaxDirty)
      dirty_.assign(1, ScreenRect());
    else
      dirty_.push_back(r);
  }
  CView *GetRootView() override { return root_; }
  UINT32 *GetScreenPixels() override { return static_cast<UINT32 *>(bitmap_.getPixels()); }

  ViewRect ScreenRect() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
  CView *Root() const { return root_; }
  std::vector<ViewRect> &Dirty() { return dirty_; }

  // One turn: render, compose the dirty rectangles, flush them.
  void Frame() {
    root_->RenderCache();
    renderRequested_ = false;
    if (dirty_.empty()) return;
    root_->Compose(canvas_, static_cast<INT32>(dirty_.size()), dirty_.data(), ScreenRect(), 0, 0);
    for (const ViewRect &r : dirty_) Flush(r);
    dirty_.clear();
  }

  // What a full repaint of the current tree gives, from scratch.
  std::vector<UINT32> FullRepaint() {
    SkBitmap fresh;
    fresh.allocPixels(SkImageInfo::MakeN32Premul(width_, height_));
    fresh.eraseColor(0xFF123456);  // anything: compose clears what it covers
    SkCanvas canvas(fresh);
    ViewRect all = ScreenRect();
    root_->RenderCache();
    root_->Compose(&canvas, 1, &all, ScreenRect(), 0, 0);
    const UINT32 *p = static_cast<const UINT32 *>(fresh.getPixels());
    return std::vector<UINT32>(p, p + static_cast<size_t>(width_) * height_);
  }

  const std::vector<UINT32> &Glass() const { return glass_; }
  UINT32 GlassAt(int x, int y) const { return glass_[static_cast<size_t>(y) * width_ + x]; }
  UINT32 BitmapAt(int x, int y) const { return *bitmap_.getAddr32(x, y); }

 private:
  static constexpr size_t kMaxDirty = 40;

  // As a screen copy does it: whole pixels from the truncated corner.
  void Flush(const ViewRect &r) {
    const int left = static_cast<int>(r.Left), top = static_cast<int>(r.Top);
    const int w = static_cast<int>(r.Right - r.Left), h = static_cast<int>(r.Bottom - r.Top);
    for (int y = top; y < top + h && y < height_; ++y) {
      for (int x = left; x < left + w && x < width_; ++x) glass_[static_cast<size_t>(y) * width_ + x] = BitmapAt(x, y);
    }
  }

  MallocBootServices pool_;
  int width_ = 0;
  int height_ = 0;
  CView *root_ = nullptr;
  SkBitmap bitmap_;
  SkCanvas *canvas_ = nullptr;
  std::vector<ViewRect> dirty_;
  std::vector<UINT32> glass_;
  bool renderRequested_ = false;
};
