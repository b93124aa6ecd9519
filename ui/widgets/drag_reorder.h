// What the drag-sort strip and the tile layout share: the item being
// dragged, the hole it came from or will drop into, the swap with a
// neighbour whose middle the dragged item passes, and the marks that make
// an item draggable. The layouts run these from deferred calls on their
// items, so every rule acts once per loop turn on the item's last place.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/view_change_call.h"

enum class DragAxis : UINT32 {
  X = 0,
  Y = 1,
};

INT32 PositionOn(const CView *view, DragAxis axis);
INT32 ExtentOn(const CView *view, DragAxis axis);
// Moves only a view that is elsewhere.
void MoveOn(CView *view, DragAxis axis, INT32 value);
void MoveTo(CView *view, INT32 x, INT32 y);

struct DragReorderState {
  // The view being dragged, or the one raised last.
  CView *Dragged = nullptr;
  // The view whose children are the items.
  CView *Container = nullptr;
  INT32 HoleX = 0;
  INT32 HoleY = 0;
  // Where the item swapped last stood.
  INT32 SwapX = 0;
  INT32 SwapY = 0;
  bool Refresh = true;
  bool Swapped = false;

  INT32 HoleOn(DragAxis axis) const { return axis == DragAxis::X ? HoleX : HoleY; }

  // The topmost visible item is the one being dragged: a new one, or the
  // same after a swap, takes its current place as the hole.
  void TrackRaise();
  // The rule both layouts apply after the dragged item moved on axis: past
  // the hole by half its size it swaps with the neighbour it covers.
  void ApplySwapRule(DragAxis axis);
  // The first visible item after (before) the hole whose middle the
  // threshold reached changes places with the dragged item.
  void SwapForward(DragAxis axis, INT32 threshold);
  void SwapBackward(DragAxis axis, INT32 threshold);
  // The release: the dragged item goes to the swap place or the hole.
  void PutDraggedInPlace();
  // A removed item is no longer dragged.
  void Forget(const CView *child);

 private:
  void Swap(CView *other);
};

// The visible (or all) children of container in the order of their place
// on axis, ties in child order. At most capacity are written; returns the
// number written.
UINT32 OrderChildrenByPlace(CView *container, DragAxis axis, bool visibleOnly, CView **out, UINT32 capacity);
UINT32 CountChildren(const CView *container);

// Lets the pointer drag the item with its panel on both axes, and keeps
// layouts from moving it while it is dragged.
void MakeDraggable(CView *item);
void UndoDraggable(CView *item);

// A deferred call on an item's view that runs one routine of its layout.
// It holds a reference on the layout, which so outlives every item.
template <typename Layout>
class CLayoutRoutineCall : public CViewChangeCall {
 public:
  using Routine = void (Layout::*)();
  CLayoutRoutineCall(Layout *layout, Routine routine) : layout_(layout), routine_(routine) { layout_->AddRef(); }
  void Run() override { (layout_->*routine_)(); }

 protected:
  ~CLayoutRoutineCall() override { layout_->Release(); }

 private:
  Layout *layout_ = nullptr;
  Routine routine_ = nullptr;
};

template <typename Layout>
void ListenOnItem(CView *item, UINT64 mask, Layout *layout, void (Layout::*routine)()) {
  auto *call = new CLayoutRoutineCall<Layout>(layout, routine);
  call->Listen(item, mask);
}
