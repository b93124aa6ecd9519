// The layout of a tree node's content: the title row and the visible
// children stacked top to bottom, all indented alike; hidden children take
// no room and do not count towards the height.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/ordered_layout.h"

// The room left of every child for the expand icon.
inline constexpr INT32 kTreeIconRoom = 20;

class CTreeLayout final : public COrderedLayout {
 public:
  // One reference, the creator's.
  static CTreeLayout *Create();

  void Arrange(CView *view) override;
  void ArrangeAdded(CView *view, CView *child) override;
  void ArrangeRemoved(CView *view, CView *child) override;

  void SetIndent(INT32 value) { indent_ = value; }
  void SetTop(INT32 value) { top_ = value; }
  // Kept for the property list; the column has no horizontal gaps.
  void SetHorizontalGap(INT32 value) { horizontalGap_ = value; }
  void SetGap(INT32 value) { gap_ = value; }

  // -1 until the first arrange.
  INT32 ContentHeight() const { return contentHeight_; }
  UINT32 ChildCount() const { return childCount_; }

 private:
  CTreeLayout() = default;
  ~CTreeLayout() override = default;

  INT32 indent_ = 0;
  INT32 top_ = 0;
  INT32 horizontalGap_ = 0;
  INT32 gap_ = 0;
  INT32 contentHeight_ = -1;
  UINT32 childCount_ = 0;
};
