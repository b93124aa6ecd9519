// The view node: tree edits, geometry and its relayout rules, listeners,
// hit testing, commands, focus traversal and selection.
#include "ui/runtime/views/view.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/focused_view.h"
#include "ui/runtime/views/layout_batch.h"
#include "ui/runtime/views/redraw_target.h"
#include "ui/runtime/views/surface.h"
#include "ui/runtime/views/view_lifetime.h"

namespace {

constexpr INT32 kListenerGrowth = 100;

CView *RedrawRoot() {
  CViewRedrawTarget *target = GetViewRedrawTarget();
  return target != nullptr ? target->GetRootView() : nullptr;
}

}  // namespace

CView::CView(CView *parent) {
  if (parent == nullptr) return;
  parent->AddChild(this);
  backgroundColor_ = 0;
  foregroundColor_ = parent->foregroundColor_;
  // The parent holds the only reference.
  Release();
}

CView::~CView() {
  NotifyViewDying(this);
  if (gFocusedView == this) gFocusedView = nullptr;

  if (layout_ != nullptr) {
    CLayout *layout = layout_;
    layout_ = nullptr;
    layout->Release();
  }
  while (firstChild_ != nullptr) RemoveChild(firstChild_);
  FreeCacheSurface();
  FreeFlattenedBitmap();
  if (parent_ != nullptr) {
    // Still linked: leave the list without touching the parent's count.
    if (prevSibling_ != nullptr) prevSibling_->nextSibling_ = nextSibling_;
    if (nextSibling_ != nullptr) nextSibling_->prevSibling_ = prevSibling_;
    if (parent_->firstChild_ == this) parent_->firstChild_ = nextSibling_;
    if (parent_->lastChild_ == this) parent_->lastChild_ = prevSibling_;
    parent_ = nullptr;
  }
  if (controller_ != nullptr) {
    CController *controller = controller_;
    controller_ = nullptr;
    controller->SetView(nullptr);
  }
  for (INT32 i = 0; i < listenerCapacity_; ++i) {
    if (listeners_[i].Listener != nullptr) listeners_[i].Listener->Release();
  }
  FreePoolAndNull(listeners_);
}

void CView::Release() {
  if (--refCount_ == 0) delete this;
}

UINT8 CView::GetEffectiveAlpha() const {
  UINT32 alpha = alpha_;
  for (const CView *view = parent_; view != nullptr; view = view->parent_) alpha = alpha * view->alpha_ / 255;
  return static_cast<UINT8>(alpha);
}

void CView::SetParent(CView *parent) {
  parent_ = parent;
  if (parent != nullptr && parent->childOrigin_ != nullptr && origin_ == nullptr && !ignoreChildOrigin_)
    origin_ = parent->childOrigin_;
  else
    origin_ = parent;
  // The screen position follows the new origin at once, for the view and
  // everything under it, not only after the next SetX or SetY.
  absX_ = AbsoluteFor(kHorizontal, x_);
  absY_ = AbsoluteFor(kVertical, y_);
  UpdateAbsolute(kHorizontal);
  UpdateAbsolute(kVertical);
}

void CView::SetController(CController *controller) {
  controller_ = controller;
  if (controller != nullptr) controller->SetView(this);
}

CView *CView::AddChild(CView *child) {
  if (child == nullptr) return nullptr;
  child->prevSibling_ = lastChild_;
  child->nextSibling_ = nullptr;
  if (lastChild_ != nullptr)
    lastChild_->nextSibling_ = child;
  else
    firstChild_ = child;
  lastChild_ = child;
  child->SetParent(this);
  child->AddRef();
  InvalidateCachedAncestors();
  return child;
}

void CView::OnChildAdded(CView *child) {
  if (layout_ != nullptr) layout_->ArrangeAdded(this, child);
}

void CView::RemoveChild(CView *child) {
  if (child == nullptr || child->parent_ != this) return;
  // What the child covered must be composed again without it.
  if (child->visible_) child->InvalidateSubtree();
  ForgetLinksInto(child);
  if (child->prevSibling_ != nullptr) child->prevSibling_->nextSibling_ = child->nextSibling_;
  if (child->nextSibling_ != nullptr) child->nextSibling_->prevSibling_ = child->prevSibling_;
  if (firstChild_ == child) firstChild_ = child->nextSibling_;
  if (lastChild_ == child) lastChild_ = child->prevSibling_;
  child->prevSibling_ = nullptr;
  child->nextSibling_ = nullptr;
  child->SetParent(nullptr);
  InvalidateCachedAncestors();
  if (layout_ != nullptr) layout_->ArrangeRemoved(this, child);
  child->Release();
}

// Containers keep the descendant that last had the focus in userData and
// the selected one in selectedView; neither may outlive the subtree.
void CView::ForgetLinksInto(CView *subtreeRoot) {
  for (CView *view = this; view != nullptr; view = view->parent_) {
    if (view->userData_ != nullptr && subtreeRoot->ContainsInSubtree(view->userData_)) view->userData_ = nullptr;
    if (view->selectedView_ != nullptr && subtreeRoot->ContainsInSubtree(view->selectedView_))
      view->selectedView_ = nullptr;
  }
}

bool CView::ContainsInSubtree(const CView *view) const {
  for (const CView *v = view; v != nullptr; v = v->parent_) {
    if (v == this) return true;
  }
  return false;
}

void CView::BringChildToFront(CView *child) {
  if (child == nullptr || child->parent_ != this || lastChild_ == child) return;
  if (child->prevSibling_ != nullptr) child->prevSibling_->nextSibling_ = child->nextSibling_;
  if (child->nextSibling_ != nullptr) child->nextSibling_->prevSibling_ = child->prevSibling_;
  if (firstChild_ == child) firstChild_ = child->nextSibling_;
  child->prevSibling_ = lastChild_;
  child->nextSibling_ = nullptr;
  lastChild_->nextSibling_ = child;
  lastChild_ = child;
  child->InvalidateSubtree();
  InvalidateCachedAncestors();
}

void CView::BringToFront() {
  if (parent_ != nullptr) parent_->BringChildToFront(this);
  NotifyListeners(ViewChange::BroughtToFront);
}

void CView::SendChildToBack(CView *child) {
  if (child == nullptr || child->parent_ != this || firstChild_ == child) return;
  if (child->prevSibling_ != nullptr) child->prevSibling_->nextSibling_ = child->nextSibling_;
  if (child->nextSibling_ != nullptr) child->nextSibling_->prevSibling_ = child->prevSibling_;
  if (lastChild_ == child) lastChild_ = child->prevSibling_;
  child->nextSibling_ = firstChild_;
  child->prevSibling_ = nullptr;
  firstChild_->prevSibling_ = child;
  firstChild_ = child;
  child->InvalidateSubtree();
  InvalidateCachedAncestors();
}

void CView::SendToBack() {
  if (parent_ != nullptr) parent_->SendChildToBack(this);
}

void CView::Invalidate() {
  if (CViewRedrawTarget *target = GetViewRedrawTarget()) target->InvalidateView(this);
}

void CView::InvalidateSubtree() {
  Invalidate();
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (child->visible_) child->InvalidateSubtree();
  }
}

void CView::MarkDirty() {
  OnDirty();
  if (CViewRedrawTarget *target = GetViewRedrawTarget()) target->MarkViewDirty(this);
}

void CView::OnDirty() {
  NotifyListeners(ViewChange::Dirty);
  dirty_ = true;
}

CViewListener *CView::AddListener(CViewListener *listener, UINT64 mask) {
  if (listener == nullptr) return nullptr;
  ViewListenerEntry *slot = nullptr;
  for (INT32 i = 0; i < listenerCapacity_ && slot == nullptr; ++i) {
    if (listeners_[i].Listener == nullptr) slot = &listeners_[i];
  }
  if (slot == nullptr) {
    const INT32 capacity = listenerCapacity_ + kListenerGrowth;
    auto *grown = static_cast<ViewListenerEntry *>(AllocateZeroPool(sizeof(ViewListenerEntry) * capacity));
    if (grown == nullptr) return nullptr;
    for (INT32 i = 0; i < listenerCapacity_; ++i) grown[i] = listeners_[i];
    FreePoolAndNull(listeners_);
    listeners_ = grown;
    slot = &listeners_[listenerCapacity_];
    listenerCapacity_ = capacity;
  }
  slot->Listener = listener;
  slot->Mask = mask;
  ++listenerCount_;
  listener->AddRef();
  return listener;
}

void CView::RemoveListener(CViewListener *listener) {
  for (INT32 i = 0; i < listenerCapacity_; ++i) {
    if (listeners_[i].Listener == listener && listener != nullptr) {
      listeners_[i].Listener = nullptr;
      listeners_[i].Mask = 0;
      --listenerCount_;
      listener->Release();
      return;
    }
  }
}

void CView::NotifyListeners(UINT64 mask) {
  INT32 seen = 0;
  for (INT32 i = 0; i < listenerCapacity_ && seen < listenerCount_; ++i) {
    const ViewListenerEntry entry = listeners_[i];
    if (entry.Listener == nullptr) continue;
    ++seen;
    if ((entry.Mask & mask) != 0) entry.Listener->OnViewChanged();
  }
}

void CView::FreeCacheSurface() {
  delete cacheSurface_;
  cacheSurface_ = nullptr;
}

void CView::DropCacheSurface() {
  if (cacheSurface_ != nullptr) {
    FreeCacheSurface();
    dirty_ = true;
  }
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->DropCacheSurface();
}

bool CView::IsOffScreen() {
  bool off = !visible_;
  if (!off) {
    CView *root = RedrawRoot();
    if (root == nullptr) return false;
    off = (absX_ < 0 && absX_ + width_ < 0) || absX_ > root->width_ || (absY_ < 0 && absY_ + height_ < 0) ||
          absY_ > root->height_;
  }
  if (off) DropCacheSurface();
  return off;
}

ViewRect CView::GetBounds() const {
  return {static_cast<float>(absX_), static_cast<float>(absY_), static_cast<float>(absX_ + width_),
          static_cast<float>(absY_ + height_)};
}

UINT32 *CView::GetCachePixels() {
  hasContent_ = true;
  if (cacheSurface_ == nullptr) cacheSurface_ = new CSurface(width_, height_);
  return cacheSurface_->Pixels();
}

bool CView::ContainsPoint(INT32 x, INT32 y) const {
  return absX_ <= x && x < absX_ + width_ && absY_ <= y && y < absY_ + height_;
}

bool CView::IntersectsRoot() const {
  const CView *root = RedrawRoot();
  return root != nullptr && GetBounds().Overlaps(root->GetBounds());
}

CView *CView::FindById(UINT32 id) {
  if (id_ == id) return this;
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (CView *found = child->FindById(id)) return found;
  }
  return nullptr;
}

UINTN CView::QueryControllerA() { return controller_ != nullptr ? controller_->QueryA() : 0; }
void CView::NotifyControllerA() {
  if (controller_ != nullptr) controller_->NotifyA();
}
UINTN CView::QueryControllerB() { return controller_ != nullptr ? controller_->QueryB() : 0; }
void CView::NotifyControllerB() {
  if (controller_ != nullptr) controller_->NotifyB();
}
void CView::NotifyControllerC() {
  if (controller_ != nullptr) controller_->NotifyC();
}

void CView::OnFocus() {
  if (controller_ != nullptr) controller_->OnFocus();
}

void CView::OnBlur() {
  if (controller_ != nullptr) controller_->OnBlur();
}

CView *CView::GetClipAncestor() const {
  for (CView *view = parent_; view != nullptr; view = view->parent_) {
    if (view->clipChildren_) return view;
  }
  return RedrawRoot();
}

void CView::ScrollIntoView() {
  const CView *clip = GetClipAncestor();
  if (clip == nullptr) return;
  const ViewRect area = clip->GetBounds();
  const ViewRect bounds = GetBounds();
  if (!area.IsEmpty() && !bounds.IsEmpty() && area.Left <= bounds.Left && bounds.Right <= area.Right &&
      area.Top <= bounds.Top && bounds.Bottom <= area.Bottom)
    return;
  float dx = 0;
  if (area.Left > bounds.Left)
    dx = area.Left - bounds.Left;
  else if (bounds.Right > area.Right)
    dx = area.Right - bounds.Right;
  float dy = 0;
  if (area.Top > bounds.Top)
    dy = area.Top - bounds.Top;
  else if (bounds.Bottom > area.Bottom)
    dy = area.Bottom - bounds.Bottom;
  SetX(x_ + static_cast<INT32>(dx));
  SetY(y_ + static_cast<INT32>(dy));
}

CView *CView::HitTest(INT32 x, INT32 y, UINT32 flags) {
  if (!visible_) return nullptr;
  const bool inputOnly = (flags & 0xFF) == HitTestFlag::InputOnly;
  if (!clipChildren_ || ContainsPoint(x, y)) {
    for (CView *child = lastChild_; child != nullptr; child = child->prevSibling_) {
      CView *hit = child->HitTest(x, y, flags);
      if (hit == nullptr) continue;
      if (!inputOnly || hit->acceptsInput_) return hit;
    }
  }
  return ContainsPoint(x, y) ? this : nullptr;
}

void CView::FitToChildren() {
  if (!autoSize_ && !autoWidth_ && !autoHeight_) return;
  INT32 right = 0;
  INT32 bottom = 0;
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (!child->visible_) continue;
    if (child->width_ + child->x_ > right) right = child->width_ + child->x_;
    if (child->height_ + child->y_ > bottom) bottom = child->height_ + child->y_;
  }
  if (right != width_ && (autoSize_ || autoWidth_)) SetWidth(fitPaddingRight_ + fitPaddingLeft_ + right);
  if (bottom != height_ && (autoSize_ || autoHeight_)) SetHeight(bottom);
}

void CView::OnChildChanged(bool notify) {
  if (CLayoutBatch::Active()) {
    CLayoutBatch::Defer(this);
    return;
  }
  FitToChildren();
  if (notify) NotifyChildChanged();
}

void CView::NotifyChildChanged() {
  if (CLayoutBatch::Active()) {
    CLayoutBatch::Defer(this);
    return;
  }
  if (layout_ != nullptr) layout_->Arrange(this);
  NotifyListeners(ViewChange::ChildrenChanged);
}

void CView::ArrangeHeldBack() {
  if (layout_ != nullptr) layout_->Arrange(this);
  OnChildChanged(true);
}

CLayout *CView::SetLayout(CLayout *layout) {
  if (layout != nullptr) {
    if (layout_ != nullptr && layout_ != layout) layout_->Release();
    if (layout_ != layout) {
      layout_ = layout;
      layout->AddRef();
    }
    layout->Arrange(this);
  }
  return layout_;
}

void CView::ApplyRecursive(UINT32 code) {
  SendCommand(code);
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->ApplyRecursive(code);
}

void CView::SendCommand(UINT32 code) {
  if (controller_ != nullptr) controller_->OnCommand(code);
}

void CView::PostCommand(UINT32 code) {
  for (CView *view = parent_; view != nullptr; view = view->parent_) {
    if (view->controller_ != nullptr) {
      view->SendCommand(code);
      return;
    }
  }
}

CView *CView::NextFocusable(CView *from) {
  for (CView *candidate = from; candidate != nullptr; candidate = candidate->nextSibling_) {
    if (!candidate->visible_) continue;
    if (candidate->controller_ != nullptr && candidate->enabled_ && candidate->focusable_) return candidate;
    if (candidate->userData_ != nullptr) {
      if (CView *found = NextFocusable(candidate->userData_)) return found;
    }
    if (candidate->firstChild_ != nullptr) {
      if (CView *found = NextFocusable(candidate->firstChild_)) return found;
    }
  }
  return nullptr;
}

CView *CView::PrevFocusable(CView *from) {
  for (CView *candidate = from; candidate != nullptr; candidate = candidate->prevSibling_) {
    if (!candidate->visible_) continue;
    if (candidate->controller_ != nullptr && candidate->enabled_ && candidate->focusable_) return candidate;
    if (candidate->userData_ != nullptr) {
      if (CView *found = PrevFocusable(candidate->userData_)) return found;
    }
    if (candidate->lastChild_ != nullptr) {
      if (CView *found = PrevFocusable(candidate->lastChild_)) return found;
    }
  }
  return nullptr;
}

void CView::SetStyleBlock(const float matrix[kColorMatrixSize]) {
  CopyMem(colorMatrix_, matrix, sizeof(colorMatrix_));
  Invalidate();
  InvalidateCachedAncestors();
}

void CView::SetColorMatrixEnabled(bool enabled) {
  colorMatrixEnabled_ = enabled;
  Invalidate();
  InvalidateCachedAncestors();
}

void CView::SetImage(const SkBitmap *image, INT32 width, INT32 height) {
  image_ = image;
  imageWidth_ = image != nullptr ? width : 0;
  imageHeight_ = image != nullptr ? height : 0;
  MarkDirty();
}

bool CView::OnKey(UINT32 action) { return controller_ != nullptr && controller_->OnKey(action); }

// A pointer event goes to the controller; without one, a bubbling event
// goes on to the parent.
void CView::ForwardPointer(PointerHandler handler, ViewPointerHandler bubble, INT32 x, INT32 y, UINT32 state,
                           CView *target) {
  if (controller_ != nullptr)
    (controller_->*handler)(x, y, state, target);
  else if (bubble != nullptr && parent_ != nullptr)
    (parent_->*bubble)(x, y, state, target);
}

void CView::OnLeftDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnLeftDown, &CView::OnLeftDown, x, y, state, target);
}

void CView::OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnLeftUp, &CView::OnLeftUp, x, y, state, target);
}

void CView::OnClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnClick, nullptr, x, y, state, target);
}

void CView::OnOutsideClick(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnOutsideClick, &CView::OnOutsideClick, x, y, state, target);
}

void CView::OnMiddleDown(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnMiddleDown, nullptr, x, y, state, target);
}

void CView::OnDrag(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnDrag, nullptr, x, y, state, target);
}

void CView::OnHover(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnHover, &CView::OnHover, x, y, state, target);
}

void CView::OnLeave(INT32 x, INT32 y, UINT32 state, CView *target) {
  ForwardPointer(&CController::OnLeave, &CView::OnLeave, x, y, state, target);
}

void CView::OnTimer(UINT32 id) {
  if (controller_ != nullptr) controller_->OnTimer(id);
}

void CView::SelectLinkedView() {
  if (!tracksSelection_) return;
  if (CView *previous = selectedView_) {
    selectedView_ = nullptr;
    previous->SetSelected(false);
    if (previous->controller_ != nullptr) previous->controller_->OnSelectionChanged();
  }
  CView *last = nullptr;
  // A chain that loops back would never end: stop at a view already met.
  constexpr int kMaxChain = 64;
  int steps = 0;
  for (CView *link = userData_; link != nullptr && steps < kMaxChain; link = link->userData_, ++steps) last = link;
  if (last == nullptr) return;
  selectedView_ = last;
  last->SetSelected(true);
  if (last->controller_ != nullptr) last->controller_->OnSelectionChanged();
}

const CView::Axis CView::kHorizontal = {&CView::x_,
                                        &CView::absX_,
                                        &CView::width_,
                                        ViewChange::X,
                                        ViewChange::Width,
                                        &CController::OnXChanged,
                                        &CController::OnWidthChanged};
const CView::Axis CView::kVertical = {&CView::y_,
                                      &CView::absY_,
                                      &CView::height_,
                                      ViewChange::Y,
                                      ViewChange::Height,
                                      &CController::OnYChanged,
                                      &CController::OnHeightChanged};

INT32 CView::AbsoluteFor(const Axis &axis, INT32 position) const {
  return origin_ != nullptr ? origin_->*axis.absolute + position : position;
}

void CView::SetPosition(const Axis &axis, INT32 position) {
  const bool changed = position != this->*axis.position;
  MoveTo(axis, position, AbsoluteFor(axis, position));
  if (changed && parent_ != nullptr) parent_->OnChildChanged(!skipLayout_);
}

bool CView::PlacePosition(const Axis &axis, INT32 position) {
  const INT32 absolute = AbsoluteFor(axis, position);
  if (position == this->*axis.position && absolute == this->*axis.absolute) return false;
  MoveTo(axis, position, absolute);
  return true;
}

void CView::MoveTo(const Axis &axis, INT32 position, INT32 absolute) {
  Invalidate();
  this->*axis.position = position;
  this->*axis.absolute = absolute;
  Invalidate();
  UpdateAbsolute(axis);
  if (parent_ != nullptr) parent_->InvalidateCachedAncestors();
  NotifyListeners(axis.moved);
  if (controller_ != nullptr) (controller_->*axis.onMoved)();
}

void CView::SetX(INT32 x) { SetPosition(kHorizontal, x); }
void CView::SetY(INT32 y) { SetPosition(kVertical, y); }
bool CView::PlaceX(INT32 x) { return PlacePosition(kHorizontal, x); }
bool CView::PlaceY(INT32 y) { return PlacePosition(kVertical, y); }

// Descendants move with the view: each one's old and new screen areas are
// composed again, whether or not it lies inside this view.
void CView::UpdateAbsolute(const Axis &axis) {
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) {
    const INT32 absolute = child->AbsoluteFor(axis, child->*axis.position);
    if (absolute != child->*axis.absolute) {
      child->Invalidate();
      child->*axis.absolute = absolute;
      child->Invalidate();
    }
    if (child->dirty_ && !child->IsOffScreen()) child->MarkDirty();
    child->UpdateAbsolute(axis);
  }
}

void CView::InvalidateCachedAncestors() {
  for (CView *view = this; view != nullptr; view = view->parent_) {
    if (view->cached_) view->flattenedValid_ = false;
  }
}

void CView::SetExtent(const Axis &axis, INT32 extent) {
  const bool changed = extent != this->*axis.extent;
  Invalidate();
  this->*axis.extent = extent;
  Invalidate();
  if (layout_ != nullptr) layout_->Arrange(this);
  if (parent_ != nullptr) parent_->NotifyChildChanged();
  FreeCacheSurface();
  InvalidateCachedAncestors();
  AlignAfterResize();
  MarkDirty();
  NotifyListeners(axis.resized);
  if (controller_ != nullptr) (controller_->*axis.onResized)();
  if (changed && parent_ != nullptr) parent_->OnChildChanged(!skipLayout_);
  if (keepInsideClip_) ScrollIntoView();
}

void CView::SetWidth(INT32 width) { SetExtent(kHorizontal, width); }
void CView::SetHeight(INT32 height) { SetExtent(kVertical, height); }

void CView::AlignInParent() {
  if (parent_ == nullptr) return;
  switch (hAlign_) {
    case ViewAlign::Start:
      SetX(hMargin_);
      break;
    case ViewAlign::Centre:
      SetX((parent_->width_ - width_) / 2);
      break;
    case ViewAlign::End:
      SetX(parent_->width_ - hMargin_ - width_);
      break;
    case ViewAlign::None:
      break;
  }
  switch (vAlign_) {
    case ViewAlign::Start:
      SetY(vMargin_);
      break;
    case ViewAlign::Centre:
      SetY((parent_->height_ - height_) / 2);
      break;
    case ViewAlign::End:
      SetY(parent_->height_ - vMargin_ - height_);
      break;
    case ViewAlign::None:
      break;
  }
}

void CView::ApplyAlignment() {
  AlignInParent();
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->ApplyAlignment();
}

// A new size moves the view in its parent and its children in it; views
// further down keep their places in parents whose sizes did not change.
void CView::AlignAfterResize() {
  AlignInParent();
  for (CView *child = firstChild_; child != nullptr; child = child->nextSibling_) child->AlignInParent();
}

void CView::SetRotation(INT32 degrees) {
  Invalidate();
  rotation_ = degrees;
  Invalidate();
  InvalidateCachedAncestors();
}

void CView::SetPivotX(INT32 x) {
  Invalidate();
  pivotX_ = x;
  Invalidate();
  InvalidateCachedAncestors();
}

void CView::SetPivotY(INT32 y) {
  Invalidate();
  pivotY_ = y;
  Invalidate();
  InvalidateCachedAncestors();
}

void CView::SetAlpha(UINT8 alpha) {
  alpha_ = alpha;
  InvalidateSubtree();
  if (parent_ != nullptr) parent_->InvalidateCachedAncestors();
}

void CView::SetBackgroundColor(UINT32 argb) {
  backgroundColor_ = argb;
  hasContent_ = true;
  MarkDirty();
}

void CView::SetForegroundColor(UINT32 argb) {
  foregroundColor_ = argb;
  hasContent_ = true;
  MarkDirty();
}

void CView::SetCached(bool cached) {
  cached_ = cached;
  flattenedValid_ = false;
  InvalidateSubtree();
}

void CView::SetClipChildren(bool clip) {
  clipChildren_ = clip;
  MarkDirty();
  InvalidateSubtree();
  InvalidateCachedAncestors();
}

void CView::FlagSetter(bool &field, bool value) {
  field = value;
  hasContent_ = hasContent_ || value;
  MarkDirty();
}

void CView::SetShadow(bool shadow) { FlagSetter(shadow_, shadow); }
void CView::SetBorder(bool border) { FlagSetter(border_, border); }
void CView::SetFill(bool fill) { FlagSetter(fill_, fill); }
void CView::SetShowImage(bool show) { FlagSetter(showImage_, show); }

void CView::SetHAlign(ViewAlign align) {
  hAlign_ = align;
  ApplyAlignment();
  MarkDirty();
}

void CView::SetVAlign(ViewAlign align) {
  vAlign_ = align;
  ApplyAlignment();
  MarkDirty();
}

void CView::SetVisible(bool visible) {
  // Hidden views are skipped by both passes, so the area they covered is
  // composed again here.
  InvalidateSubtree();
  visible_ = visible;
  MarkDirty();
  InvalidateSubtree();
  if (parent_ != nullptr) parent_->InvalidateCachedAncestors();
  if (layout_ != nullptr) layout_->Arrange(this);
  if (parent_ != nullptr) parent_->NotifyChildChanged();
}

void CView::SetOrigin(CView *origin) {
  origin_ = origin;
  MarkDirty();
  SetX(x_);
  SetY(y_);
}

void CView::SetGlow(bool glow) {
  Invalidate();
  glow_ = glow;
  Invalidate();
  if (parent_ != nullptr) parent_->InvalidateCachedAncestors();
}

void CView::SetGlowSize(INT32 size) {
  Invalidate();
  glowSize_ = size;
  Invalidate();
  if (parent_ != nullptr) parent_->InvalidateCachedAncestors();
}

void CView::SetSpareFloat(float value) {
  spareFloat_ = value;
  MarkDirty();
}

void CView::SetScale(float scale) {
  scale_ = scale;
  MarkDirty();
}
