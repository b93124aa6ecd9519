// The changed screen areas between two composes: at most 40 rectangles. A
// new one joins the first entry it overlaps; the 41st separate one turns
// the list into the whole screen.
#pragma once

#include <array>

#include "platform/uefi/types.h"
#include "ui/runtime/views/view_rect.h"

class CDirtyList {
 public:
  static constexpr INT32 kCapacity = 40;

  void SetScreen(const ViewRect &screen) { screen_ = screen; }
  const ViewRect &Screen() const { return screen_; }

  // False when r lies entirely off the screen and nothing was added.
  bool Add(ViewRect r);
  void Clear() { count_ = 0; }

  INT32 Count() const { return count_; }
  const ViewRect &operator[](INT32 index) const { return rects_[index]; }
  std::array<ViewRect, kCapacity> &Rects() { return rects_; }

 private:
  INT32 count_ = 0;
  std::array<ViewRect, kCapacity> rects_{};
  ViewRect screen_{};
};
