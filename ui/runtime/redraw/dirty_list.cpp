#include "ui/runtime/redraw/dirty_list.h"

bool CDirtyList::Add(ViewRect r) {
  if (!r.Overlaps(screen_)) return false;
  r = r.Intersect(screen_);
  for (INT32 i = 0; i < count_; ++i) {
    if (!rects_[i].Overlaps(r)) continue;
    ViewRect &entry = rects_[i];
    entry = entry.Union(r).Intersect(screen_);
    // One pass over the later entries: those the grown entry now overlaps
    // join it and stay in the list, empty.
    for (INT32 j = i + 1; j < count_; ++j) {
      if (rects_[j].Overlaps(entry)) {
        entry = entry.Union(rects_[j]);
        rects_[j] = ViewRect{};
      }
    }
    return true;
  }
  if (count_ == kCapacity) {
    rects_[0] = screen_;
    count_ = 1;
  } else {
    rects_[count_++] = r;
  }
  return true;
}
