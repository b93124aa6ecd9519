#include "ui/runtime/views/controller.h"

#include "ui/runtime/views/view.h"

void CController::Release() {
  if (--refCount_ == 0) delete this;
}

void CController::SetView(CView *view) {
  if (view_ == nullptr || view != nullptr) {
    view_ = view;
    return;
  }
  view_ = nullptr;
  Release();
}

// The defaults pass pointer events one level up: the parent view forwards
// them to its own controller or further up.
void CController::OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnLeftDown(x, y, state, target);
}

void CController::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnLeftUp(x, y, state, target);
}

void CController::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnOutsideClick(x, y, state, target);
}

void CController::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnClick(x, y, state, target);
}

void CController::OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnMiddleDown(x, y, state, target);
}

void CController::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnHover(x, y, state, target);
}

void CController::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  if (view_ != nullptr && view_->GetParent() != nullptr) view_->GetParent()->OnLeave(x, y, state, target);
}
