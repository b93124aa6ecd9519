#include "ui/runtime/views/view_lifetime.h"

namespace {

// The dispatcher, the focus manager, the timers and a few more: a fixed
// table, so that telling them never allocates in a destructor.
constexpr int kMaxObservers = 16;
CViewLifetimeObserver *gObservers[kMaxObservers] = {};

}  // namespace

bool AddViewLifetimeObserver(CViewLifetimeObserver *observer) {
  if (observer == nullptr) return false;
  CViewLifetimeObserver **freeSlot = nullptr;
  for (auto &slot : gObservers) {
    if (slot == observer) return true;
    if (slot == nullptr && freeSlot == nullptr) freeSlot = &slot;
  }
  if (freeSlot == nullptr) return false;
  *freeSlot = observer;
  return true;
}

void RemoveViewLifetimeObserver(CViewLifetimeObserver *observer) {
  for (auto &slot : gObservers) {
    if (slot == observer) slot = nullptr;
  }
}

void NotifyViewDying(CView *view) {
  // An observer may remove itself (or another) while told; a slot emptied
  // during the pass is simply skipped.
  for (auto &slot : gObservers) {
    if (slot != nullptr) slot->OnViewDying(view);
  }
}
