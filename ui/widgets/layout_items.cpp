#include "ui/widgets/layout_items.h"

#include "ui/runtime/views/view.h"

namespace {

constexpr UINT32 kItemGrowth = 200;

}  // namespace

bool LayoutItems::Grow() {
  const UINT32 capacity = capacity_ + kItemGrowth;
  auto *grown = static_cast<CView **>(
      ReallocatePoolCopy(items_.get(), capacity_ * sizeof(CView *), static_cast<UINTN>(capacity) * sizeof(CView *)));
  if (grown == nullptr) return false;
  items_.release();
  items_.reset(grown);
  capacity_ = capacity;
  return true;
}

void LayoutItems::Add(CView *item) {
  if (item == nullptr || Contains(item)) return;
  if (count_ == capacity_ && !Grow()) return;
  items_[count_++] = item;
}

void LayoutItems::Remove(CView *item) {
  for (UINT32 i = 0; i < count_; ++i) {
    if (items_[i] != item) continue;
    for (UINT32 j = i + 1; j < count_; ++j) items_[j - 1] = items_[j];
    items_[--count_] = nullptr;
    return;
  }
}

bool LayoutItems::Contains(const CView *item) const {
  for (UINT32 i = 0; i < count_; ++i) {
    if (items_[i] == item) return true;
  }
  return false;
}

void LayoutItems::Link(CView *view) const {
  if (view == nullptr || count_ == 0) return;
  CView *first = nullptr;
  CView *last = nullptr;
  auto append = [&](CView *child) {
    child->SetPrevSibling(last);
    child->SetNextSibling(nullptr);
    if (last != nullptr) last->SetNextSibling(child);
    if (first == nullptr) first = child;
    last = child;
  };
  // The unlisted children, collected before the chain is rewritten.
  CView *unlisted = nullptr;
  CView *unlistedLast = nullptr;
  for (CView *child = view->GetFirstChild(); child != nullptr;) {
    CView *next = child->GetNextSibling();
    if (!Contains(child)) {
      child->SetPrevSibling(unlistedLast);
      if (unlistedLast != nullptr) unlistedLast->SetNextSibling(child);
      if (unlisted == nullptr) unlisted = child;
      unlistedLast = child;
    }
    child = next;
  }
  if (unlistedLast != nullptr) unlistedLast->SetNextSibling(nullptr);
  for (UINT32 i = 0; i < count_; ++i) {
    if (items_[i]->GetParent() == view) append(items_[i]);
  }
  for (CView *child = unlisted; child != nullptr;) {
    CView *next = child->GetNextSibling();
    append(child);
    child = next;
  }
  view->SetFirstChild(first);
  view->SetLastChild(last);
}
