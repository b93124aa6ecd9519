#include "ui/runtime/views/panel.h"

#include "SkBlurMaskFilter.h"
#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkRect.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view.h"

CPanel::CPanel(CView *parentView) {
  auto *view = new CView(parentView);
  view->SetController(this);
  if (parentView != nullptr) parentView->OnChildAdded(view);
  contentView_ = new CView(view);
  contentView_->SetClipChildren(true);
  contentView_->SetX(contentInsetX_);
  contentView_->SetY(contentInsetY_);
  view->SetRenderRequest(true);
}

CPanel::~CPanel() {
  delete dragTracker_;
  delete resizeTracker_;
  delete dragAnimator_;
}

void CPanel::Draw(CSurface *surface) {
  const CView *view = GetView();
  if (view == nullptr || surface == nullptr) return;
  SkCanvas *canvas = surface->Canvas();
  const SkScalar s = static_cast<SkScalar>(shadowInset_);
  const SkRect shape = SkRect::MakeLTRB(s, s, view->GetWidth() - s, view->GetHeight() - s);
  const SkScalar radius = static_cast<SkScalar>(cornerRadius_);
  auto drawShape = [&](const SkPaint &paint) {
    if (cornerRadius_ > 0)
      canvas->drawRoundRect(shape, radius, radius, paint);
    else
      canvas->drawRect(shape, paint);
  };
  SkPaint paint;
  paint.setAntiAlias(true);
  if (view->GetShadow() && shadowInset_ > 2) {
    paint.setColor(shadowColor_);
    paint.setMaskFilter(SkBlurMaskFilter::Make(
        kOuter_SkBlurStyle, SkBlurMaskFilter::ConvertRadiusToSigma(static_cast<SkScalar>(shadowInset_ - 2))));
    drawShape(paint);
    paint.setMaskFilter(nullptr);
  }
  if (view->GetBorder()) {
    paint.setStyle(SkPaint::kStroke_Style);
    paint.setStrokeWidth(1.0f);
    paint.setColor(borderColor_);
    drawShape(paint);
  }
  if (view->GetFill()) {
    paint.setStyle(SkPaint::kFill_Style);
    paint.setColor(fillColor_);
    drawShape(paint);
  }
}

void CPanel::OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  CView *view = GetView();
  if (moveOnPress_) {
    if (view != nullptr) view->BringToFront();
    if (dragTracker_ != nullptr) dragTracker_->Start(view, x, y, state);
  } else if (resizeOnPress_) {
    if (resizeTracker_ != nullptr) resizeTracker_->Start(view, x, y, state);
  } else if (flingOnPress_) {
    if (dragAnimator_ != nullptr) dragAnimator_->Start(view, x, y, state);
  } else {
    CController::OnLeftDown(x, y, state, target);
  }
}

void CPanel::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  CView *view = GetView();
  if (moveOnPress_) {
    if (dragTracker_ != nullptr) dragTracker_->Stop(view, x, y, state);
    CController::OnLeftUp(x, y, state, target);
  } else if (resizeOnPress_) {
    if (resizeTracker_ != nullptr) resizeTracker_->Stop(view, x, y, state);
  } else if (flingOnPress_) {
    if (dragAnimator_ != nullptr) dragAnimator_->Stop(view, x, y, state);
  } else {
    CController::OnLeftUp(x, y, state, target);
  }
}

void CPanel::OnWidthChanged() {
  if (GetView() != nullptr && contentView_ != nullptr)
    contentView_->SetWidth(GetView()->GetWidth() - 2 * contentInsetX_);
}

void CPanel::OnHeightChanged() {
  if (GetView() != nullptr && contentView_ != nullptr)
    contentView_->SetHeight(GetView()->GetHeight() - 2 * contentInsetY_);
}

void CPanel::SetContentInsets(INT32 x, INT32 y) {
  contentInsetX_ = x;
  contentInsetY_ = y;
  if (contentView_ == nullptr) return;
  contentView_->SetX(x);
  contentView_->SetY(y);
  OnWidthChanged();
  OnHeightChanged();
}

void CPanel::SetDragTracker(CPressBehaviour *tracker) {
  delete dragTracker_;
  dragTracker_ = tracker;
}

void CPanel::SetResizeTracker(CPressBehaviour *tracker) {
  delete resizeTracker_;
  resizeTracker_ = tracker;
}

void CPanel::SetDragAnimator(CPressBehaviour *animator) {
  delete dragAnimator_;
  dragAnimator_ = animator;
}
