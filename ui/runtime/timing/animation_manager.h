// Advances the running animations whenever the event loop serves its
// animation request, and renews the request only while something runs.
#pragma once

#include <array>

#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/timing/animation.h"

class CAnimationManager final : public CEventCallback {
 public:
  static constexpr UINT32 kSlots = 400;

  void OnEvent(LoopEvent kind, UINT32 parameter) override;
  void OnTick();

  // Keeps the slot an animation already holds, else takes the first free.
  void Place(AnimationTiming &timing);
  // Ignores records that hold no slot of this table.
  void Remove(AnimationTiming &timing);
  // Asks the loop for a tick in the next turn.
  void RequestTick();

  const AnimationTiming *Slot(UINT32 index) const { return index < kSlots ? slots_[index] : nullptr; }

 private:
  friend CAnimationManager *GetAnimationManager();
  CAnimationManager() = default;

  // False once the record left its slot during the pass.
  bool StillIn(UINT32 index, const AnimationTiming *timing, UINT32 serial) const {
    return slots_[index] == timing && serials_[index] == serial;
  }
  // One animation of the pass; false when it was removed meanwhile.
  bool Advance(UINT32 index, UINT64 now);

  bool active_ = false;
  UINT32 callbackIndex_ = 0;
  std::array<AnimationTiming *, kSlots> slots_{};
  // Changes whenever a slot is emptied, so a record freed and replaced at
  // the same address during a pass is told apart.
  std::array<UINT32, kSlots> serials_{};
};

// Created on first use, registered with the event loop, never destroyed.
CAnimationManager *GetAnimationManager();
// The manager when one exists, without making it.
CAnimationManager *ExistingAnimationManager();
