// What the column, row, flow and tree layouts share: the children kept in
// the order they were added, arranged again as one comes or goes, and
// chained back into the view in that order by Link.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/counted_layout.h"
#include "ui/widgets/layout_items.h"

class COrderedLayout : public CCountedLayout {
 public:
  void ArrangeAdded(CView *view, CView *child) override;
  // The child leaves the item order too, so that Link never chains it back.
  void ArrangeRemoved(CView *view, CView *child) override;
  void AddItem(CView *item) override { items_.Add(item); }
  void Link(CView *view) override;

  const LayoutItems &Items() const { return items_; }

 protected:
  COrderedLayout() = default;
  ~COrderedLayout() override = default;

  LayoutItems items_;
};
