// The render pass: each dirty view with content of its own is drawn into
// its cache surface (background colour, background image, the
// controller's drawing); clean views keep what they drew last.
#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkRect.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

void CView::RenderCache() {
  if (IsOffScreen()) return;
  if (dirty_ && hasContent_) {
    if (cacheSurface_ == nullptr) {
      cacheSurface_ = new CSurface(width_, height_);
      cacheSurface_->SetOpaque(opaque_);
    }
    if (!keepCacheContents_) cacheSurface_->Erase(0);
    SkCanvas *canvas = cacheSurface_->Canvas();
    canvas->save();
    if (scale_ != 1.0f) canvas->scale(scale_, scale_);
    if (backgroundColor_ != 0) {
      SkPaint paint;
      paint.setColor(backgroundColor_);
      canvas->drawPaint(paint);
    }
    if (showImage_ && image_ != nullptr) {
      canvas->drawBitmapRect(*image_, SkRect::MakeIWH(imageWidth_, imageHeight_), SkRect::MakeIWH(width_, height_),
                             nullptr);
    }
    if (controller_ != nullptr) controller_->Draw(cacheSurface_);
    canvas->restore();
    Invalidate();
    dirty_ = false;
    InvalidateCachedAncestors();
  }
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->RenderCache();
}
