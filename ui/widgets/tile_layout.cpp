/*
 * Places visible tiles in wrapping rows and follows the one being dragged. ArrangeAdded registers
 * move and raise listeners on a tile; these keep the dragged tile inside the margins and let
 * sideways moves swap tiles through the shared drag state. Drop settles the tile and records the
 * order until the next drop or removal.
 */
#include "ui/widgets/tile_layout.h"

CTileLayout *CTileLayout::Create() { return new CTileLayout(); }

// Every tile carries the skip-layout mark, so it is not honoured here. A
// first tile that does not fit starts a row down too.
void CTileLayout::Arrange(CView *view) {
  if (view == nullptr) return;
  INT32 x = leftMargin_, y = topMargin_, rowHeight = 0;
  for (CView *child = view->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    // The gap after a tile counts as part of it. With margin and gap 10 and tiles of 100, the
    // third starts at 230 and ends at 330, yet in a view of 335 it wraps because 340 is compared.
    if (x + child->GetWidth() + horizontalGap_ > view->GetWidth()) {
      x = leftMargin_;
      y += rowHeight + verticalGap_;
      rowHeight = 0;
    }
    MoveTo(child, x, y);
    if (child->GetHeight() > rowHeight) rowHeight = child->GetHeight();
    x += child->GetWidth() + horizontalGap_;
  }
}

void CTileLayout::ArrangeAdded(CView *view, CView *child) {
  MakeDraggable(child);
  child->SetId(0);
  // The new tile is placed before its listeners exist, so this first placement is not taken for a
  // drag.
  Arrange(view);
  ++tileCount_;
  state_.Dragged = child;
  state_.Container = view;
  ListenOnItem(child, ViewChange::X, this, &CTileLayout::OnMovedX);
  ListenOnItem(child, ViewChange::Y, this, &CTileLayout::OnMovedY);
  ListenOnItem(child, ViewChange::BroughtToFront, this, &CTileLayout::OnRaised);
}

void CTileLayout::ArrangeRemoved(CView *view, CView *child) {
  UndoDraggable(child);
  state_.Forget(child);
  // The array holds plain pointers, one of which may be the tile now leaving.
  ordered_.reset();
  if (tileCount_ > 0) --tileCount_;
  Arrange(view);
}

void CTileLayout::OnMovedX() {
  CView *d = state_.Dragged;
  CView *v = state_.Container;
  if (d == nullptr || v == nullptr) return;
  const INT32 m = leftMargin_;
  if (d->GetX() < v->GetX() + m)
    MoveOn(d, DragAxis::X, v->GetX() + m);
  else if (d->GetX() + d->GetWidth() > v->GetX() + v->GetWidth() - m)
    MoveOn(d, DragAxis::X, v->GetX() + v->GetWidth() - m - d->GetWidth());
  else
    state_.ApplySwapRule(DragAxis::X);
}

void CTileLayout::OnMovedY() {
  CView *d = state_.Dragged;
  CView *v = state_.Container;
  if (d == nullptr || v == nullptr) return;
  const INT32 t = topMargin_;
  if (d->GetY() < v->GetY() + t)
    MoveOn(d, DragAxis::Y, v->GetY() + t);
  else if (d->GetY() + d->GetHeight() > v->GetY() + v->GetHeight() - t)
    MoveOn(d, DragAxis::Y, v->GetY() + v->GetHeight() - t - d->GetHeight());
}

UINT32 CTileLayout::Drop() {
  CView *container = state_.Container;
  ordered_.reset();
  if (container == nullptr || container->GetFirstChild() == nullptr || state_.Dragged == nullptr) return 0;
  // Has to precede the ordering, which reads the tiles' x. If the allocation below fails, the tile
  // is still in place and 0 is returned.
  state_.PutDraggedInPlace();
  const UINT32 children = CountChildren(container);
  ordered_ = PoolPtr<CView *>::AllocateZero(children * sizeof(CView *));
  if (!ordered_) return 0;
  return OrderChildrenByPlace(container, DragAxis::X, true, ordered_.get(), children);
}
