#include "ui/widgets/drag_reorder.h"

#include "ui/runtime/drag/drag_tracker.h"
#include "ui/runtime/views/controller.h"
#include "ui/runtime/views/panel.h"

INT32 PositionOn(const CView *view, DragAxis axis) { return axis == DragAxis::X ? view->GetX() : view->GetY(); }

INT32 ExtentOn(const CView *view, DragAxis axis) { return axis == DragAxis::X ? view->GetWidth() : view->GetHeight(); }

// A view tells its listeners of every SetX and SetY, moved or not; the
// rules must leave a view that stands right alone, or their own calls
// would post them again for ever.
void MoveOn(CView *view, DragAxis axis, INT32 value) {
  if (PositionOn(view, axis) == value) return;
  if (axis == DragAxis::X)
    view->SetX(value);
  else
    view->SetY(value);
}

void MoveTo(CView *view, INT32 x, INT32 y) {
  MoveOn(view, DragAxis::X, x);
  MoveOn(view, DragAxis::Y, y);
}

void DragReorderState::TrackRaise() {
  if (Container == nullptr) return;
  CView *top = Container->GetLastChild();
  while (top != nullptr && !top->IsVisible()) top = top->GetPrevSibling();
  if (top == nullptr) return;
  if (top != Dragged) {
    Dragged = top;
    Refresh = true;
  } else if (Swapped) {
    // The pointer may have moved the item on since the swap in the same
    // turn: the hole is the other's former place, not where it is now.
    Swapped = false;
    HoleX = SwapX;
    HoleY = SwapY;
    Refresh = false;
    return;
  }
  if (!Refresh) return;
  HoleX = top->GetX();
  HoleY = top->GetY();
  Refresh = false;
}

void DragReorderState::ApplySwapRule(DragAxis axis) {
  if (Dragged == nullptr) return;
  const INT32 at = PositionOn(Dragged, axis);
  const INT32 half = ExtentOn(Dragged, axis) / 2;
  if (at >= HoleOn(axis) + half)
    SwapForward(axis, at + ExtentOn(Dragged, axis));
  else if (at + half <= HoleOn(axis))
    SwapBackward(axis, at);
}

void DragReorderState::SwapForward(DragAxis axis, INT32 threshold) {
  if (Container == nullptr || Dragged == nullptr) return;
  for (CView *q = Container->GetFirstChild(); q != nullptr && q != Dragged; q = q->GetNextSibling()) {
    if (!q->IsVisible()) continue;
    const INT32 at = PositionOn(q, axis);
    if (HoleOn(axis) < at && threshold >= at + ExtentOn(q, axis) / 2) {
      Swap(q);
      return;
    }
  }
}

void DragReorderState::SwapBackward(DragAxis axis, INT32 threshold) {
  if (Container == nullptr || Dragged == nullptr) return;
  for (CView *q = Container->GetFirstChild(); q != nullptr && q != Dragged; q = q->GetNextSibling()) {
    if (!q->IsVisible()) continue;
    const INT32 at = PositionOn(q, axis);
    if (at < HoleOn(axis) && at + ExtentOn(q, axis) / 2 >= threshold) {
      Swap(q);
      return;
    }
  }
}

// The next pointer move puts the dragged item back under the pointer, and
// raise tracking then takes the other's former place as the hole.
void DragReorderState::Swap(CView *other) {
  SwapX = other->GetX();
  SwapY = other->GetY();
  MoveTo(Dragged, SwapX, SwapY);
  MoveTo(other, HoleX, HoleY);
  Swapped = true;
}

void DragReorderState::PutDraggedInPlace() {
  if (Dragged == nullptr) return;
  MoveTo(Dragged, Swapped ? SwapX : HoleX, Swapped ? SwapY : HoleY);
}

void DragReorderState::Forget(const CView *child) {
  if (Dragged != child) return;
  Dragged = nullptr;
  Swapped = false;
  Refresh = true;
}

UINT32 CountChildren(const CView *container) {
  UINT32 count = 0;
  for (const CView *c = container->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) ++count;
  return count;
}

// An insertion sort that moves an item only past ones strictly further on,
// so items on the same place keep their child order.
UINT32 OrderChildrenByPlace(CView *container, DragAxis axis, bool visibleOnly, CView **out, UINT32 capacity) {
  UINT32 count = 0;
  for (CView *c = container->GetFirstChild(); c != nullptr && count < capacity; c = c->GetNextSibling()) {
    if (visibleOnly && !c->IsVisible()) continue;
    UINT32 i = count++;
    while (i > 0 && PositionOn(out[i - 1], axis) > PositionOn(c, axis)) {
      out[i] = out[i - 1];
      --i;
    }
    out[i] = c;
  }
  return count;
}

void MakeDraggable(CView *item) {
  item->SetAcceptsInput(true);
  item->SetSkipLayout(true);
  CPanel *panel = item->GetController() != nullptr ? item->GetController()->GetPanel() : nullptr;
  if (panel == nullptr) return;
  panel->SetMoveOnPress(true);
  if (panel->GetDragTracker() == nullptr) panel->SetDragTracker(new CDragTracker(DragAxes::Both));
  if (panel->GetView() != nullptr) panel->GetView()->SetAcceptsInput(true);
}

void UndoDraggable(CView *item) {
  item->SetAcceptsInput(false);
  item->SetSkipLayout(false);
  CPanel *panel = item->GetController() != nullptr ? item->GetController()->GetPanel() : nullptr;
  if (panel == nullptr) return;
  panel->SetMoveOnPress(false);
  if (panel->GetView() != nullptr)
    panel->GetView()->SetAcceptsInput(panel->GetResizeOnPress() || panel->GetFlingOnPress());
}
