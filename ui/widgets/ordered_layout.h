// What the column, row, flow and tree layouts share: a reference count,
// and the children kept in the order they were added, arranged again as
// one comes or goes, and chained back into the view in that order by Link.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/views/view.h"
#include "ui/widgets/layout_items.h"

class COrderedLayout : public CLayout {
 public:
  COrderedLayout(const COrderedLayout &) = delete;
  COrderedLayout &operator=(const COrderedLayout &) = delete;

  void ArrangeAdded(CView *view, CView *child) override;
  // The child leaves the item order too, so that Link never chains it back.
  void ArrangeRemoved(CView *view, CView *child) override;
  void AddRef() override { ++refCount_; }
  void Release() override;
  void AddItem(CView *item) override { items_.Add(item); }
  void Link(CView *view) override;

  const LayoutItems &Items() const { return items_; }

 protected:
  // Starts with one reference, the creator's.
  COrderedLayout() = default;
  virtual ~COrderedLayout() = default;

  LayoutItems items_;

 private:
  UINT32 refCount_ = 1;
};
