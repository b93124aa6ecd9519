// The render pass: each dirty view with content of its own is drawn into
// its cache surface (background colour, background image, the
// controller's drawing); clean views keep what they drew last.
#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkRect.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kAlphaShift = 24;
constexpr UINT32 kOpaqueAlpha = 0xFF;

// A square picture is a line icon: in a view that the screen's two scales
// made oblong it keeps its shape, centred. Other pictures fill the view.
SkRect ImageBounds(INT32 imageWidth, INT32 imageHeight, INT32 width, INT32 height) {
  const SkRect whole = SkRect::MakeIWH(width, height);
  if (imageWidth != imageHeight || width == height) return whole;
  const INT32 side = width < height ? width : height;
  return SkRect::MakeXYWH(static_cast<SkScalar>((width - side) / 2), static_cast<SkScalar>((height - side) / 2),
                          static_cast<SkScalar>(side), static_cast<SkScalar>(side));
}

}  // namespace

void CView::RenderCache() {
  if (IsOffScreen()) return;
  if (dirty_ && hasContent_) {
    // A new surface starts transparent.
    const bool fresh = cacheSurface_ == nullptr;
    if (fresh) cacheSurface_ = new CSurface(width_, height_);
    // A solid background fills every pixel and the drawing over it only
    // blends, so the surface stays opaque: the compose then copies it
    // instead of blending it pixel by pixel, and nothing needs erasing.
    const bool solid = (backgroundColor_ >> kAlphaShift) == kOpaqueAlpha;
    cacheSurface_->SetOpaque(opaque_ || solid);
    if (!keepCacheContents_ && !solid && !fresh) cacheSurface_->Erase(0);
    SkCanvas *canvas = cacheSurface_->Canvas();
    canvas->save();
    if (scale_ != 1.0f) canvas->scale(scale_, scale_);
    if (backgroundColor_ != 0) {
      SkPaint paint;
      paint.setColor(backgroundColor_);
      canvas->drawPaint(paint);
    }
    if (showImage_ && image_ != nullptr) {
      canvas->drawBitmapRect(*image_, SkRect::MakeIWH(imageWidth_, imageHeight_),
                             ImageBounds(imageWidth_, imageHeight_, width_, height_), nullptr);
    }
    if (controller_ != nullptr) controller_->Draw(cacheSurface_);
    canvas->restore();
    // A surface left with nothing on it (a panel without border or fill,
    // as most containers are) is given back: the compose would draw
    // nothing of it, and a page's containers are nearly its whole size.
    if (!solid && !keepCacheContents_ && cacheSurface_->IsBlank()) FreeCacheSurface();
    Invalidate();
    dirty_ = false;
    InvalidateCachedAncestors();
  }
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->RenderCache();
}
