// The children of a container's content view in layout order: appended as
// they are added, dropped as they are removed, so that re-linking a view's
// child chain in this order never brings back a child that is gone.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

class CView;

class LayoutItems {
 public:
  // Appends item; NULL and items already listed are ignored.
  void Add(CView *item);
  void Remove(CView *item);
  bool Contains(const CView *item) const;
  UINT32 Count() const { return count_; }
  CView *At(UINT32 index) const { return index < count_ ? items_[index] : nullptr; }

  // Rebuilds view's child chain: the listed children in list order, then
  // any unlisted children in their old order. Nothing for NULL or an empty
  // list.
  void Link(CView *view) const;

 private:
  bool Grow();

  PoolPtr<CView *> items_;
  UINT32 count_ = 0;
  UINT32 capacity_ = 0;
};
