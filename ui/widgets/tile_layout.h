// The layout of the tile container: tiles left to right, wrapping into
// rows as tall as their tallest tile. A tile dragged sideways past the
// middle of another swaps places with it (only x counts, so a tile of
// another row qualifies too); the dragged tile stays inside the margins.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/counted_layout.h"
#include "ui/widgets/drag_reorder.h"

class CTileLayout final : public CCountedLayout {
 public:
  // One reference, the creator's.
  static CTileLayout *Create();

  void Arrange(CView *view) override;
  void ArrangeAdded(CView *view, CView *child) override;
  void ArrangeRemoved(CView *view, CView *child) override;

  void SetLeftMargin(INT32 value) { leftMargin_ = value; }
  void SetTopMargin(INT32 value) { topMargin_ = value; }
  void SetHorizontalGap(INT32 value) { horizontalGap_ = value; }
  void SetVerticalGap(INT32 value) { verticalGap_ = value; }
  UINT32 TileCount() const { return tileCount_; }

  // The drop: the dragged tile goes into its place and the visible tiles
  // are ordered by x, ties in child order, as many as there are. Returns
  // the number ordered; 0 when there is no tile.
  UINT32 Drop();
  CView **OrderedTiles() const { return ordered_.get(); }

  DragReorderState &State() { return state_; }

  void OnMovedX();
  void OnMovedY();
  void OnRaised() { state_.TrackRaise(); }

 private:
  CTileLayout() = default;
  ~CTileLayout() override = default;

  DragReorderState state_;
  INT32 leftMargin_ = 0;
  INT32 topMargin_ = 0;
  INT32 horizontalGap_ = 0;
  INT32 verticalGap_ = 0;
  UINT32 tileCount_ = 0;
  PoolPtr<CView *> ordered_;
};
