#include "ui/runtime/loop/input_dispatcher.h"

#include "ui/runtime/focus/focus_manager.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/ref.h"
#include "ui/runtime/views/view.h"

namespace {

CInputDispatcher *gInputDispatcher = nullptr;

INT32 RelativeX(const CView *view, INT32 x) { return x - view->GetAbsoluteX(); }
INT32 RelativeY(const CView *view, INT32 y) { return y - view->GetAbsoluteY(); }

// Only the hold of the caller is left: the view was removed meanwhile.
bool RemovedDuringCall(const Ref<CView> &held) { return held->GetRefCount() <= 1; }

INT32 Distance(INT32 a, INT32 b) { return a > b ? a - b : b - a; }

}  // namespace

CInputDispatcher *FindInputDispatcher() { return gInputDispatcher; }

CInputDispatcher *GetInputDispatcher() {
  if (gInputDispatcher == nullptr) {
    gInputDispatcher = new CInputDispatcher();
    CEventLoop *loop = GetEventLoop();
    gInputDispatcher->listenerIndex_ = loop->AddPointerListener(gInputDispatcher);
    gInputDispatcher->focusManager_ = new CFocusManager();
    loop->AddKeyListener(gInputDispatcher->focusManager_);
    AddViewLifetimeObserver(gInputDispatcher);
  }
  return gInputDispatcher;
}

CView *CInputDispatcher::Hit(INT32 x, INT32 y, UINT32 flags) const {
  CView *root = pointerOwner_ != nullptr ? pointerOwner_ : hitRoot_;
  return root->HitTest(x, y, flags | HitTestFlag::InputOnly);
}

CView *CInputDispatcher::FocusedView() const {
  CView *focused = nullptr;
  if (focusManager_ != nullptr) focusManager_->Navigate(FocusNavigation::Current, &focused);
  return focused;
}

void CInputDispatcher::OnMove(INT32 x, INT32 y, UINT32 flags) {
  if (Active()) {
    CView *const hit = Hit(x, y, flags);
    if (hoverView_ != nullptr && hoverView_ != hit) {
      Ref<CView> left(hoverView_);
      hoverView_ = nullptr;
      left->OnLeave(RelativeX(left.get(), x), RelativeY(left.get(), y), flags, hit);
    }
    if (capturedView_ != nullptr) {
      Ref<CView> captured(capturedView_);
      captured->OnDrag(RelativeX(captured.get(), x), RelativeY(captured.get(), y), flags, hit);
    } else if (hit != nullptr) {
      Ref<CView> hovered(hit);
      hoverView_ = hit;
      hovered->OnHover(RelativeX(hit, x), RelativeY(hit, y), flags, hit);
    }
  }
  // A move while the button is held cancels the click.
  CancelPress();
}

void CInputDispatcher::OnLeftDown(INT32 x, INT32 y, UINT32 flags) {
  if (!Active()) return;
  CView *const hit = Hit(x, y, flags);
  if (hit == nullptr) return;
  Ref<CView> pressed(hit);
  capturedView_ = hit;
  pressed->OnLeftDown(RelativeX(hit, x), RelativeY(hit, y), flags, hit);
  pressX_ = x;
  pressY_ = y;
}

void CInputDispatcher::OnLeftUp(INT32 x, INT32 y, UINT32 flags) {
  if (!Active() || capturedView_ == nullptr) {
    CancelPress();
    return;
  }
  const bool click = HasPress() && Distance(x, pressX_) <= kClickSlop && Distance(y, pressY_) <= kClickSlop;
  CancelPress();
  Ref<CView> captured(capturedView_);
  capturedView_ = nullptr;
  CView *const hit = Hit(x, y, flags);
  Ref<CView> focused(FocusedView());

  if (focused && focused.get() != captured.get()) {
    const INT32 outsideX = hit != nullptr ? RelativeX(hit, x) : x;
    const INT32 outsideY = hit != nullptr ? RelativeY(hit, y) : y;
    focused->OnOutsideClick(outsideX, outsideY, flags, hit);
    if (RemovedDuringCall(captured)) return;
  }
  captured->OnLeftUp(RelativeX(captured.get(), x), RelativeY(captured.get(), y), flags, hit);
  if (!click || RemovedDuringCall(captured)) return;
  if (focused && focused.get() != captured.get() && focusManager_ != nullptr) {
    focusManager_->SetFocus(captured.get());
    if (RemovedDuringCall(captured)) return;
  }
  captured->OnClick(RelativeX(captured.get(), x), RelativeY(captured.get(), y), flags, hit);
}

void CInputDispatcher::OnRightDown(INT32 x, INT32 y, UINT32 flags) {
  if (!Active()) return;
  CView *const hit = Hit(x, y, flags);
  if (hit == nullptr) return;
  Ref<CView> pressed(hit);
  capturedView_ = hit;
  pressed->OnRightDown(RelativeX(hit, x), RelativeY(hit, y), flags, hit);
}

void CInputDispatcher::OnRightUp(INT32 x, INT32 y, UINT32 flags) {
  if (!Active()) return;
  CView *const hit = Hit(x, y, flags);
  if (hit == nullptr) return;
  Ref<CView> released(hit);
  // The capture lasts until the next left release.
  capturedView_ = hit;
  released->OnRightUp(RelativeX(hit, x), RelativeY(hit, y), flags, hit);
}

void CInputDispatcher::OnMiddleDown(INT32 x, INT32 y, UINT32 flags) {
  if (!Active()) return;
  CView *const hit = Hit(x, y, flags);
  if (hit == nullptr) return;
  Ref<CView> pressed(hit);
  pressed->OnMiddleDown(RelativeX(hit, x), RelativeY(hit, y), flags, hit);
}

// The loop sends none of the extra buttons; a view hit by one takes the capture.
void CInputDispatcher::OnExtraButtonA(INT32 x, INT32 y, UINT32 flags) {
  if (Active()) capturedView_ = Hit(x, y, flags);
}

void CInputDispatcher::OnExtraButtonB(INT32 x, INT32 y, UINT32 flags) { OnExtraButtonA(x, y, flags); }

void CInputDispatcher::OnExtraButtonC(INT32 x, INT32 y, UINT32 flags) { OnExtraButtonA(x, y, flags); }

void CInputDispatcher::ClearHover() { hoverView_ = nullptr; }

void CInputDispatcher::CancelPress() {
  pressX_ = kNoPress;
  pressY_ = kNoPress;
}

void CInputDispatcher::OnViewDying(CView *view) {
  if (hoverView_ == view) hoverView_ = nullptr;
  if (capturedView_ == view) capturedView_ = nullptr;
  if (keyFace_.FocusedView == view) keyFace_.FocusedView = nullptr;
  if (hitRoot_ == view) hitRoot_ = nullptr;
  if (pointerOwner_ == view) pointerOwner_ = nullptr;
  for (CView *&root : rootStack_)
    if (root == view) root = nullptr;
}

void CInputDispatcher::PushHitRoot(CView *root) {
  rootStack_.push_back(hitRoot_);
  hitRoot_ = root;
}

void CInputDispatcher::PopHitRoot() {
  if (rootStack_.empty()) return;
  hitRoot_ = rootStack_.back();
  rootStack_.pop_back();
}

void CInputDispatcher::CKeyFace::OnKey(KeyAction action) {
  if (FocusedView == nullptr) return;
  Ref<CView> focused(FocusedView);
  focused->OnKey(static_cast<UINT32>(action));
}

void CInputDispatcher::CKeyFace::Reset() {
  owner_.hitRoot_ = nullptr;
  owner_.rootStack_.clear();
}

void CInputDispatcher::CKeyFace::SetFocus(CView *view) { FocusedView = view; }
