// The focus list: entries linked from the oldest to the newest.
#include "ui/runtime/focus/focus_list.h"

#include <new>

#include "platform/pool.h"

FocusEntry *CFocusList::Find(const CView *view) const {
  // The analyser follows a path on which a dropped entry would still be the
  // newest; Unlink never leaves it so.
  for (FocusEntry *entry = newest_; entry != nullptr; entry = entry->Older)
    if (entry->View == view) return entry;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
  return nullptr;
}

void CFocusList::Unlink(FocusEntry *entry) {
  if (entry->Older != nullptr)
    entry->Older->Newer = entry->Newer;
  else
    oldest_ = entry->Newer;
  if (entry->Newer != nullptr)
    entry->Newer->Older = entry->Older;
  else
    newest_ = entry->Older;
  entry->Newer = entry->Older = nullptr;
  count_--;
}

void CFocusList::LinkAfter(FocusEntry *position, FocusEntry *entry) {
  entry->Older = position;
  entry->Newer = position != nullptr ? position->Newer : oldest_;
  if (entry->Older != nullptr)
    entry->Older->Newer = entry;
  else
    oldest_ = entry;
  if (entry->Newer != nullptr)
    entry->Newer->Older = entry;
  else
    newest_ = entry;
  count_++;
}

bool CFocusList::Drop(FocusEntry *entry) {
  const bool wasCurrent = entry == current_;
  if (wasCurrent) current_ = nullptr;
  Unlink(entry);
  delete entry;
  return wasCurrent;
}

void CFocusList::Add(CView *view, bool enabled) {
  if (view != nullptr) {
    if (FocusEntry *known = Find(view)) {
      known->Enabled = enabled;
      return;
    }
  }
  auto *entry = new (std::nothrow) FocusEntry{.Enabled = enabled, .View = view};
  if (entry != nullptr) LinkAfter(newest_, entry);
}

void CFocusList::Insert(const CView *anchor, std::span<CView *const> views) {
  if (views.empty()) return;
  FocusEntry *position = Find(anchor);
  if (position == nullptr) return;
  for (CView *view : views) {
    if (view == nullptr || view == anchor) continue;
    FocusEntry *entry = Find(view);
    // Listed twice: it already stands right here.
    if (entry == position) continue;
    if (entry != nullptr) {
      Unlink(entry);
      entry->Enabled = true;
    } else {
      entry = new (std::nothrow) FocusEntry{.Enabled = true, .View = view};
      if (entry == nullptr) return;
    }
    LinkAfter(position, entry);
    position = entry;
  }
}

bool CFocusList::Remove(const CView *anchor, std::span<CView *const> views) {
  if (views.empty() || Find(anchor) == nullptr) return false;
  if (views.back() == nullptr || Find(views.back()) == nullptr) return false;
  bool currentRemoved = false;
  for (CView *view : views) {
    if (view == nullptr || view == anchor) continue;
    if (FocusEntry *entry = Find(view)) currentRemoved |= Drop(entry);
  }
  return currentRemoved;
}

void CFocusList::Reorder(std::span<CView *const> views) {
  const UINTN count = views.size();
  if (count < 2) return;
  PoolPtr<FocusEntry *> listed = PoolPtr<FocusEntry *>::Allocate(count * sizeof(FocusEntry *));
  PoolPtr<FocusEntry *> order = PoolPtr<FocusEntry *>::Allocate(count_ * sizeof(FocusEntry *));
  if (!listed || !order) return;
  for (UINTN i = 0; i < count; i++) {
    listed[i] = Find(views[i]);
    if (listed[i] == nullptr) return;
    for (UINTN j = 0; j < i; j++)
      if (listed[j] == listed[i]) return;
  }
  // The run's places in list order take the listed entries in turn.
  UINT32 total = 0;
  UINT32 next = 0;
  for (FocusEntry *entry = oldest_; entry != nullptr; entry = entry->Newer) {
    bool inRun = false;
    for (UINTN j = 0; j < count && !inRun; j++) inRun = listed[j] == entry;
    order[total++] = inRun ? listed[next++] : entry;
  }
  FocusEntry *older = nullptr;
  for (UINT32 i = 0; i < total; i++) {
    order[i]->Older = older;
    order[i]->Newer = i + 1 < total ? order[i + 1] : nullptr;
    older = order[i];
  }
  oldest_ = order[0];
  newest_ = order[total - 1];
}

bool CFocusList::Forget(const CView *view) {
  if (view == nullptr) return false;
  bool wasCurrent = false;
  // A view announced through several paths can stand in more than one entry.
  while (FocusEntry *entry = Find(view)) wasCurrent |= Drop(entry);
  return wasCurrent;
}

void CFocusList::Clear() {
  FocusEntry *entry = oldest_;
  while (entry != nullptr) {
    FocusEntry *newer = entry->Newer;
    delete entry;
    entry = newer;
  }
  newest_ = oldest_ = current_ = nullptr;
  count_ = 0;
}

namespace {

FocusEntry *FirstEnabled(FocusEntry *from, FocusEntry *FocusEntry::*step) {
  for (FocusEntry *entry = from; entry != nullptr; entry = entry->*step)
    if (entry->Enabled) return entry;
  return nullptr;
}

CView *ViewOf(const FocusEntry *entry) { return entry != nullptr ? entry->View : nullptr; }

}  // namespace

CView *CFocusList::Navigate(FocusNavigation query) const {
  switch (query) {
    case FocusNavigation::Previous:
      return current_ != nullptr ? ViewOf(FirstEnabled(current_->Older, &FocusEntry::Older)) : nullptr;
    case FocusNavigation::Next:
      return current_ != nullptr ? ViewOf(FirstEnabled(current_->Newer, &FocusEntry::Newer)) : nullptr;
    case FocusNavigation::Oldest:
      return ViewOf(oldest_);
    case FocusNavigation::Newest:
      return ViewOf(newest_);
    case FocusNavigation::LastFocusable:
      return ViewOf(FirstEnabled(newest_, &FocusEntry::Older));
    case FocusNavigation::FirstFocusable:
      return ViewOf(FirstEnabled(oldest_, &FocusEntry::Newer));
    case FocusNavigation::Current:
      return ViewOf(current_);
  }
  return nullptr;
}
