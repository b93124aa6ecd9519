// A scrolling row or column of items that the pointer reorders: an item
// dragged past the middle of a neighbour swaps places with it, and on the
// drop the strip re-chains its items in their new order, moves the focus
// order along and tells the owner (event 9, the value pointing at the
// items' view ids as UINT16s in the new order, one per item). The board's
// shortcut strips use it: property 340 picks the column (0, also without
// the property) or the row (1), 341 adds to the cross size, 346 and 347
// are the start and the spacing in design pixels. A format-202 order record given to SetText
// (DragStripOrder) deals the item ids, child i getting Ids[i]; the ids
// need not be distinct, and 0 is an id like any other.
#pragma once

#include "ui/widgets/container_widget.h"
#include "ui/widgets/drag_sort_layout.h"
#include "ui/widgets/scroll_controller.h"

// The value data of a strip whose node has format 202.
struct DragStripOrder {
  UINT32 Kind = 0;  // kDragStripOrderKind
  UINT8 Count = 0;
  UINT16 *Ids = nullptr;
};
inline constexpr UINT32 kDragStripOrderKind = 202;

enum class DragStripDirection : INT32 {
  Column = 0,
  Row = 1,
};

class CDragSortContainer : public CContainerWidget {
 public:
  explicit CDragSortContainer(CView *parentView);

  void ApplyProperties(const PropertyRecord *list) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  // The order record, when the node's format is 202, deals the ids.
  void SetText(CHAR16 *text, UINTN extra = 0) override;
  // The drop, which the item's release reaches through the scroller.
  void OnLeftUp(INT32 x, INT32 y, UINT32 state, CView *target) override;
  void OnCommand(UINT32 code) override;
  bool OnKey(UINT32 action) override;
  CView *GetContentView() override { return content_; }

  // Arranges the items again and scrolls back to the start; the board
  // calls it after it changed the items.
  void Rearrange();

  CDragSortLayout *GetLayout() const { return layout_; }
  CScrollController *GetScroller() const { return scroller_; }
  CView *GetViewport() const { return contentView_; }
  // The descendant that last gained the focus.
  CView *GetCurrentItem() const { return GetView()->GetUserData(); }

 private:
  bool IsColumn() const { return stripParamA == static_cast<INT32>(DragStripDirection::Column); }
  bool IsRow() const { return stripParamA == static_cast<INT32>(DragStripDirection::Row); }
  bool Step(bool forward, float scale);
  bool Home();
  bool End();
  bool Contains(const CView *view) const;
  void Align(CView *item, bool atEnd, float scale);
  bool BeforeViewport(const CView *item) const;
  bool BeyondViewport(const CView *item) const;

  CScrollController *scroller_ = nullptr;
  CView *content_ = nullptr;
  CDragSortLayout *layout_ = nullptr;
  INT32 cachedHeight_ = -1;
  INT32 cachedWidth_ = -1;
  bool sizeCallListening_ = false;
};
