// The layout of the drag-sort strip: places the items one after another in
// a row or a column, makes each one draggable, keeps the dragged one on
// its axis and inside the strip, swaps it with the neighbour whose middle
// it passes, and on the drop orders every item by its place afresh.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/counted_layout.h"
#include "ui/widgets/drag_reorder.h"

enum class DragSortOrientation : UINT32 {
  Row = 0,     // x and widths
  Column = 1,  // y and heights
};

class CDragSortLayout final : public CCountedLayout {
 public:
  // One reference, the creator's.
  static CDragSortLayout *Create();

  void Arrange(CView *view) override;
  void ArrangeAdded(CView *view, CView *child) override;
  void ArrangeRemoved(CView *view, CView *child) override;

  void SetOrientation(DragSortOrientation orientation) { orientation_ = orientation; }
  void SetStart(INT32 start) { start_ = start; }
  void SetSpacing(INT32 spacing) { spacing_ = spacing; }
  DragSortOrientation GetOrientation() const { return orientation_; }
  DragAxis Axis() const { return orientation_ == DragSortOrientation::Row ? DragAxis::X : DragAxis::Y; }

  // -1 until the first arrange.
  INT32 ContentWidth() const { return contentWidth_; }
  INT32 ContentHeight() const { return contentHeight_; }
  UINT32 ItemCount() const { return itemCount_; }

  // The drop: puts the dragged item into its place, orders every child of
  // the container by place, re-chains the children in that order and
  // returns the number ordered. Ids may repeat, 0 included: each child is
  // ordered once by its place. 0 when there is nothing to order.
  UINT32 Drop();
  // The order of the last drop, valid until the next one or a removal.
  const UINT16 *OrderedIds() const { return orderedIds_.get(); }
  CView **OrderedItems() const { return orderedItems_.get(); }
  UINT32 OrderedCount() const { return orderedCount_; }

  DragReorderState &State() { return state_; }

  // The item routines, run by deferred calls on the items.
  void OnMovedX() { MoveAlong(DragAxis::X); }
  void OnMovedY() { MoveAlong(DragAxis::Y); }
  void OnRaised() { state_.TrackRaise(); }

 private:
  CDragSortLayout() = default;
  ~CDragSortLayout() override = default;

  void MoveAlong(DragAxis axis);
  UINT32 Order(CView *container);
  void ForgetOrder();

  DragReorderState state_;
  DragSortOrientation orientation_ = DragSortOrientation::Row;
  INT32 start_ = 0;
  INT32 spacing_ = 0;
  UINT32 itemCount_ = 0;
  INT32 contentHeight_ = -1;
  INT32 contentWidth_ = -1;
  PoolPtr<UINT16> orderedIds_;
  PoolPtr<CView *> orderedItems_;
  UINT32 orderedCount_ = 0;
};
