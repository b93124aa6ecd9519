#include "ui/widgets/drag_sort_layout.h"

#include "platform/memory.h"

namespace {

DragAxis Cross(DragAxis axis) { return axis == DragAxis::X ? DragAxis::Y : DragAxis::X; }
INT32 Magnitude(INT32 v) { return v < 0 ? -v : v; }

}  // namespace

CDragSortLayout *CDragSortLayout::Create() { return new CDragSortLayout(); }

// Every item carries the skip-layout mark, so it is not honoured here.
void CDragSortLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  const DragAxis axis = Axis();
  INT32 position = start_;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    MoveOn(child, axis, position);
    position += ExtentOn(child, axis) + spacing_;
  }
  const CView *first = view->GetFirstChild();
  const CView *last = view->GetLastChild();
  const INT32 from = first != nullptr && first->IsVisible() ? PositionOn(first, axis) : 0;
  const INT32 to = last != nullptr && last->IsVisible() ? PositionOn(last, axis) + ExtentOn(last, axis) : 0;
  const INT32 extent = to - from == 0 ? 0 : to - from + 2 * start_;
  if (axis == DragAxis::X)
    contentWidth_ = extent;
  else
    contentHeight_ = extent;
}

void CDragSortLayout::ArrangeAdded(CView *view, CView *child) {
  MakeDraggable(child);
  Arrange(view);
  ++itemCount_;
  state_.Dragged = child;
  state_.Container = view;
  ListenOnItem(child, ViewChange::X, this, &CDragSortLayout::OnMovedX);
  ListenOnItem(child, ViewChange::Y, this, &CDragSortLayout::OnMovedY);
  ListenOnItem(child, ViewChange::BroughtToFront, this, &CDragSortLayout::OnRaised);
  state_.HoleX = child->GetX();
  state_.HoleY = child->GetY();
}

void CDragSortLayout::ArrangeRemoved(CView *view, CView *child) {
  UndoDraggable(child);
  state_.Forget(child);
  ForgetOrder();
  if (itemCount_ > 0) --itemCount_;
  Arrange(view);
}

// The move rule of a row on x (a column on y); on the other axis the item
// only goes back to the hole's line.
void CDragSortLayout::MoveAlong(DragAxis axis) {
  CView *d = state_.Dragged;
  CView *v = state_.Container;
  if (d == nullptr || v == nullptr) return;
  if (axis != Axis()) {
    MoveOn(d, axis, state_.HoleOn(axis));
    return;
  }
  MoveOn(d, Cross(axis), state_.HoleOn(Cross(axis)));
  const INT32 at = PositionOn(d, axis);
  const INT32 size = ExtentOn(d, axis);
  const INT32 origin = PositionOn(v, axis);
  const INT32 room = ExtentOn(v, axis);
  if (at < origin + start_) {
    MoveOn(d, axis, origin + start_);
  } else if (at - Magnitude(origin) + size > origin - start_ + room) {
    MoveOn(d, axis, Magnitude(origin) - start_ - size + room + origin);
  } else {
    state_.ApplySwapRule(axis);
  }
}

void CDragSortLayout::ForgetOrder() {
  orderedIds_.reset();
  orderedItems_.reset();
  orderedCount_ = 0;
}

UINT32 CDragSortLayout::Order(CView *container) {
  const UINT32 children = CountChildren(container);
  ForgetOrder();
  if (children == 0) return 0;
  orderedItems_ = PoolPtr<CView *>::AllocateZero(children * sizeof(CView *));
  orderedIds_ = PoolPtr<UINT16>::AllocateZero(children * sizeof(UINT16));
  if (!orderedItems_ || !orderedIds_) {
    ForgetOrder();
    return 0;
  }
  orderedCount_ = OrderChildrenByPlace(container, Axis(), false, orderedItems_.get(), children);
  for (UINT32 i = 0; i < orderedCount_; ++i) orderedIds_[i] = static_cast<UINT16>(orderedItems_[i]->GetId());
  return orderedCount_;
}

UINT32 CDragSortLayout::Drop() {
  CView *container = state_.Container;
  if (container == nullptr || container->GetFirstChild() == nullptr) return 0;
  state_.PutDraggedInPlace();
  const UINT32 count = Order(container);
  if (count == 0) return 0;
  container->SetFirstChild(orderedItems_[0]);
  container->SetLastChild(orderedItems_[count - 1]);
  for (UINT32 i = 0; i < count; ++i) {
    orderedItems_[i]->SetPrevSibling(i > 0 ? orderedItems_[i - 1] : nullptr);
    orderedItems_[i]->SetNextSibling(i + 1 < count ? orderedItems_[i + 1] : nullptr);
  }
  container->InvalidateCachedAncestors();
  return count;
}
