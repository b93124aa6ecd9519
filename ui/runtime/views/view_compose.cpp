// The compose pass: the views' cache surfaces are drawn onto the screen
// bitmap inside the dirty area, with each view's clip, rotation, alpha and
// colour matrix; cached views come from one flattened bitmap of their
// subtree, and frosted views blur what lies behind them first.
//
// The dirty rectangles may overlap, so they are joined into one region and
// every view is drawn once through it: a translucent pixel is blended once
// however many rectangles cover it. Alpha accumulates from the top of the
// pass down, so a cached view's children carry only their own alpha inside
// its flattened bitmap and get the view's alpha once, when it is drawn.
//
// What lies under the last view in drawing order whose opaque surface
// covers the whole dirty area cannot show, so drawing starts at that view;
// a page's backdrop and the layers beneath it are not drawn again for
// every change over them.
#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkColorFilter.h"
#include "SkPaint.h"
#include "SkRegion.h"
#include "ui/runtime/views/box_blur.h"
#include "ui/runtime/views/redraw_target.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

class CViewComposer {
 public:
  CViewComposer(SkCanvas *canvas, INT32 offsetX, INT32 offsetY, bool onScreen)
      : canvas_(canvas), offsetX_(offsetX), offsetY_(offsetY), onScreen_(onScreen) {}

  // Numbers the surfaces Draw would draw, in its order, and keeps the
  // number of the last one that alone hides all of area (absolute
  // coordinates); Draw then starts there. False when none does.
  bool FindCover(CView *view, const ViewRect &clip, UINT32 inheritedAlpha, const ViewRect &area) {
    cover_ = kNoCover;
    next_ = 0;
    Number(view, clip, inheritedAlpha, area, clip, true);
    next_ = 0;
    return cover_ != kNoCover;
  }

  static bool WantsFrostedBackground(const CView *view) {
    if (!view->visible_) return false;
    if (view->blurBackground_) return true;
    for (const CView *child = view->firstChild_; child != nullptr; child = child->nextSibling_) {
      if (WantsFrostedBackground(child)) return true;
    }
    return false;
  }

  void Draw(CView *view, const ViewRect &clip, UINT32 inheritedAlpha) {
    if (!view->visible_) return;
    const ViewRect bounds = view->GetBounds();
    // A rotated view reaches outside its upright bounds.
    if (view->rotation_ == 0 && !bounds.Overlaps(clip)) return;
    const UINT32 alpha = inheritedAlpha * view->alpha_ / 255;
    // Under the cover nothing shows, not even a blur of what lies beneath;
    // the view's clip and turn still hold for its children.
    const bool hidden = cover_ != kNoCover && next_ < cover_;
    ++next_;
    if (view->blurBackground_ && onScreen_ && !hidden) BlurScreen();

    canvas_->save();
    if (view->clipChildren_) canvas_->clipRect(Device(bounds));
    if (view->rotation_ != 0) {
      const SkScalar pivotX = static_cast<SkScalar>(view->absX_ + view->pivotX_ - offsetX_);
      const SkScalar pivotY = static_cast<SkScalar>(view->absY_ + view->pivotY_ - offsetY_);
      canvas_->translate(pivotX, pivotY);
      canvas_->rotate(static_cast<SkScalar>(view->rotation_));
      canvas_->translate(-pivotX, -pivotY);
    }
    if (view->cached_) {
      if (!view->flattenedValid_ && !hidden) Flatten(view);
      if (view->flattenedBitmap_ != nullptr && !hidden) DrawBitmap(view, *view->flattenedBitmap_, alpha, false);
    } else {
      if (view->cacheSurface_ != nullptr && view->cacheSurface_->HasPixels() && !hidden)
        DrawBitmap(view, view->cacheSurface_->Bitmap(), alpha, view->colorMatrixEnabled_);
      for (CView *child = view->firstChild_; child != nullptr; child = child->nextSibling_) Draw(child, clip, alpha);
    }
    canvas_->restore();
  }

 private:
  static constexpr UINT32 kNoCover = ~UINT32{0};
  static constexpr UINT32 kOpaque = 255;

  // Mirrors Draw's walk. visible is the part of the screen the view's
  // ancestors let it draw on; a turned view and what it holds are drawn
  // through the turn, and cover nothing.
  void Number(CView *view, const ViewRect &clip, UINT32 inheritedAlpha, const ViewRect &area, ViewRect visible,
              bool upright) {
    if (!view->visible_) return;
    const ViewRect bounds = view->GetBounds();
    if (view->rotation_ == 0 && !bounds.Overlaps(clip)) return;
    const UINT32 alpha = inheritedAlpha * view->alpha_ / 255;
    const UINT32 number = next_++;
    upright = upright && view->rotation_ == 0;
    if (view->clipChildren_) visible = visible.Intersect(bounds);
    if (view->cached_) return;
    const CSurface *surface = view->cacheSurface_;
    if (upright && alpha == kOpaque && !view->colorMatrixEnabled_ && surface != nullptr && surface->HasPixels() &&
        surface->Bitmap().isOpaque() && surface->Width() == view->width_ && surface->Height() == view->height_ &&
        Covers(bounds.Intersect(visible), area))
      cover_ = number;
    for (CView *child = view->firstChild_; child != nullptr; child = child->nextSibling_)
      Number(child, clip, alpha, area, visible, upright);
  }

  static bool Covers(const ViewRect &r, const ViewRect &area) {
    return !r.IsEmpty() && r.Left <= area.Left && r.Top <= area.Top && r.Right >= area.Right && r.Bottom >= area.Bottom;
  }

  SkRect Device(const ViewRect &r) const {
    return SkRect::MakeLTRB(r.Left - offsetX_, r.Top - offsetY_, r.Right - offsetX_, r.Bottom - offsetY_);
  }

  void DrawBitmap(const CView *view, const SkBitmap &bitmap, UINT32 alpha, bool colorMatrix) {
    const SkScalar x = static_cast<SkScalar>(view->absX_ - offsetX_);
    const SkScalar y = static_cast<SkScalar>(view->absY_ - offsetY_);
    if (alpha == 255 && !colorMatrix) {
      canvas_->drawBitmap(bitmap, x, y, nullptr);
      return;
    }
    SkPaint paint;
    paint.setColor(alpha << 24);
    if (colorMatrix) paint.setColorFilter(SkColorFilter::MakeMatrixFilterRowMajor255(view->colorMatrix_));
    canvas_->drawBitmap(bitmap, x, y, &paint);
  }

  // The view and its subtree into one bitmap of the view's size, each
  // child with its alpha relative to the view.
  static void Flatten(CView *view) {
    view->FreeFlattenedBitmap();
    if (view->width_ <= 0 || view->height_ <= 0) return;
    auto *bitmap = new SkBitmap();
    if (!bitmap->tryAllocPixels(SkImageInfo::MakeN32Premul(view->width_, view->height_))) {
      delete bitmap;
      return;
    }
    bitmap->eraseColor(0);
    SkCanvas canvas(*bitmap);
    if (view->cacheSurface_ != nullptr && view->cacheSurface_->HasPixels())
      canvas.drawBitmap(view->cacheSurface_->Bitmap(), 0, 0, nullptr);
    CViewComposer inner(&canvas, view->absX_, view->absY_, false);
    const ViewRect bounds = view->GetBounds();
    for (CView *child = view->firstChild_; child != nullptr; child = child->nextSibling_)
      inner.Draw(child, bounds, 255);
    view->flattenedBitmap_ = bitmap;
    view->flattenedValid_ = true;
  }

  void BlurScreen() {
    CViewRedrawTarget *target = GetViewRedrawTarget();
    if (target == nullptr) return;
    CView *root = target->GetRootView();
    UINT32 *pixels = target->GetScreenPixels();
    if (root == nullptr || pixels == nullptr) return;
    BoxBlurSurface(pixels, root->GetWidth(), root->GetHeight());
  }

  SkCanvas *canvas_ = nullptr;
  INT32 offsetX_ = 0;
  INT32 offsetY_ = 0;
  bool onScreen_ = false;
  UINT32 cover_ = kNoCover;
  UINT32 next_ = 0;
};

void CView::FreeFlattenedBitmap() {
  delete flattenedBitmap_;
  flattenedBitmap_ = nullptr;
  flattenedValid_ = false;
}

void CView::Compose(SkCanvas *canvas, INT32 count, ViewRect *rects, const ViewRect &clip, INT32 offsetX,
                    INT32 offsetY) {
  if (canvas == nullptr || rects == nullptr || count <= 0) return;
  // A frosted view blurs the whole screen behind it, so all of the screen
  // is composed afresh and flushed.
  if (CViewComposer::WantsFrostedBackground(this)) {
    CViewRedrawTarget *target = GetViewRedrawTarget();
    if (CView *root = target != nullptr ? target->GetRootView() : nullptr) {
      rects[0] = root->GetBounds();
      count = 1;
    }
  }
  SkRegion area;
  for (INT32 i = 0; i < count; ++i) {
    const ViewRect r = rects[i].Intersect(clip);
    if (r.IsEmpty()) continue;
    SkIRect device;
    SkRect::MakeLTRB(r.Left - offsetX, r.Top - offsetY, r.Right - offsetX, r.Bottom - offsetY).roundOut(&device);
    area.op(device, SkRegion::kUnion_Op);
  }
  if (area.isEmpty()) return;
  canvas->save();
  canvas->clipRegion(area, SkRegion::kIntersect_Op);
  const UINT32 inheritedAlpha = parent_ != nullptr ? parent_->GetEffectiveAlpha() : 255;
  CViewComposer composer(canvas, offsetX, offsetY, true);
  const SkIRect &box = area.getBounds();
  const ViewRect absolute{static_cast<float>(box.fLeft + offsetX), static_cast<float>(box.fTop + offsetY),
                          static_cast<float>(box.fRight + offsetX), static_cast<float>(box.fBottom + offsetY)};
  // An opaque cover leaves nothing of the old pixels to clear.
  if (!composer.FindCover(this, clip, inheritedAlpha, absolute)) canvas->clear(0);
  composer.Draw(this, clip, inheritedAlpha);
  canvas->restore();
}
