// What the vertical and horizontal lists share: a scroll controller in the
// viewport, a content view under its clip view that holds the items, a
// linear layout on it, and the current item (the descendant that last
// gained the focus), kept in the list's own view's user data. The lists
// move the keyboard focus among their items themselves.
#pragma once

#include "ui/widgets/container_widget.h"
#include "ui/widgets/linear_layout.h"
#include "ui/widgets/scroll_controller.h"

class CListContainer : public CContainerWidget {
 public:
  CListContainer(CView *parentView, ScrollMode mode, const CHAR16 *className);

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const PropertyRecord *list) override;
  CView *GetContentView() override { return content_; }

  CView *GetCurrentItem() const { return GetView()->GetUserData(); }
  CView *GetViewport() const { return contentView_; }
  CScrollController *GetScroller() const { return scroller_; }
  CLinearLayout *GetLayout() const { return layout_; }

 protected:
  // A descendant gained the focus: it becomes the current item, and the
  // list tells its own ancestors that it has the focus.
  void OnItemFocused();
  bool Contains(const CView *view) const;
  void Focus(CView *view);
  // The gap kept between an item and the viewport's edge when scrolling.
  INT32 Margin(float scale) const { return static_cast<INT32>(static_cast<float>(spacingB) * scale); }

  CScrollController *scroller_ = nullptr;
  CView *content_ = nullptr;
  CLinearLayout *layout_ = nullptr;
};

// Alignment of an item inside the viewport when scrolling to it.
enum class ScrollAxis : UINT32 { Y = 0, X = 1 };
enum class ScrollAlign : UINT32 { Start = 1, End = 2 };
