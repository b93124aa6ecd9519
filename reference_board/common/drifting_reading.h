// A sensor reading that wanders around its centre the way a live one
// does: each step moves it by a small pseudo-random amount, and it never
// leaves its band.
#pragma once

#include "platform/uefi/types.h"

namespace board {

class DriftingReading {
 public:
  constexpr DriftingReading(INT32 centre, INT32 band, INT32 maxStep, UINT32 seed)
      : centre_(centre), band_(band), maxStep_(maxStep), state_(seed | 1) {}

  INT32 Next() {
    // A linear congruential sequence; its high bits pick the step.
    state_ = state_ * 1664525u + 1013904223u;
    const INT32 span = 2 * maxStep_ + 1;
    const INT32 step = static_cast<INT32>((state_ >> 16) % static_cast<UINT32>(span)) - maxStep_;
    offset_ += step;
    if (offset_ > band_) offset_ = 2 * band_ - offset_;
    if (offset_ < -band_) offset_ = -2 * band_ - offset_;
    return centre_ + offset_;
  }

 private:
  INT32 centre_ = 0;
  INT32 band_ = 0;
  INT32 maxStep_ = 0;
  UINT32 state_ = 1;
  INT32 offset_ = 0;
};

}  // namespace board
