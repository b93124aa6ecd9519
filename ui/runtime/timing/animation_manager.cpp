/*
 * Advances running animations from a shared table, once per tick of the event loop. Starting or
 * resuming a timing places it in a slot and requests a tick; each tick moves every occupied slot
 * forward, calls the listeners and requests another tick only while something still runs.
 * Listeners may remove or destroy their animation, so after each callback in a tick the slot and
 * its serial are checked before the timing is touched again.
 */
#include "ui/runtime/timing/animation_manager.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/millisecond_clock.h"

namespace {

CAnimationManager *gAnimationManager = nullptr;

// With delay 100 and duration 400, 300 ms gives 0.5. The caller only comes here before delay +
// duration, so past the delay the duration cannot be zero.
double RunProgress(UINT32 elapsed, UINT32 delay, UINT32 duration) {
  // During the delay the animation holds its start value.
  if (elapsed < delay) return 0.0;
  return static_cast<double>(elapsed - delay) / static_cast<double>(duration);
}

}  // namespace

// Creates the manager on first use and registers it for ticks at the same time.
CAnimationManager *GetAnimationManager() {
  if (gAnimationManager == nullptr) {
    gAnimationManager = new CAnimationManager();
    gAnimationManager->callbackIndex_ =
        GetEventLoop()->RegisterEventCallback(gAnimationManager, LoopEvent::AnimationTick, 0);
  }
  return gAnimationManager;
}

// May be null. Lets removal and destruction of a timing do without creating a manager.
CAnimationManager *ExistingAnimationManager() { return gAnimationManager; }

AnimationTiming::~AnimationTiming() { RemoveAnimation(*this); }

// A restart keeps the slot the timing already holds. Keyframes that have fired stay cleared; they
// must be set again to fire in the new run.
void StartAnimation(AnimationTiming &timing) {
  CAnimationManager *manager = GetAnimationManager();
  timing.Start = CurrentMilliseconds();
  timing.PauseTime = 0;
  timing.PauseNoted = false;
  timing.Running = true;
  manager->Place(timing);
  manager->RequestTick();
  // Last: the listener may destroy the animation, which then leaves its slot.
  if (timing.Listener != nullptr) timing.Listener->OnStart(timing);
}

void PauseAnimation(AnimationTiming &timing) {
  // A second pause must not overwrite PauseTime, or the time already held would count as elapsed.
  if (!timing.Running) return;
  timing.Running = false;
  timing.PauseTime = CurrentMilliseconds();
  timing.PauseNoted = true;
}

void ResumeAnimation(AnimationTiming &timing) {
  CAnimationManager *manager = GetAnimationManager();
  if (timing.PauseNoted) {
    // Started at 1000, paused at 1400 and resumed at 2000, Start becomes 1600 and the elapsed time
    // is still 400.
    timing.Start += CurrentMilliseconds() - timing.PauseTime;
    timing.PauseNoted = false;
  }
  timing.Running = true;
  manager->Place(timing);
  manager->RequestTick();
}

void RemoveAnimation(AnimationTiming &timing) {
  if (CAnimationManager *manager = ExistingAnimationManager()) manager->Remove(timing);
  timing.SlotIndex = AnimationTiming::kNoSlot;
}

// Gives the timing one slot at most; a timing already in its slot stays there. When all slots are
// taken, SlotIndex stays kNoSlot and no tick reaches the timing.
void CAnimationManager::Place(AnimationTiming &timing) {
  if (timing.SlotIndex >= 0 && static_cast<UINT32>(timing.SlotIndex) < kSlots && slots_[timing.SlotIndex] == &timing)
    return;
  timing.SlotIndex = AnimationTiming::kNoSlot;
  for (UINT32 i = 0; i < kSlots; ++i) {
    if (slots_[i] == nullptr) {
      slots_[i] = &timing;
      timing.SlotIndex = static_cast<INT32>(i);
      return;
    }
  }
}

void CAnimationManager::Remove(AnimationTiming &timing) {
  if (timing.SlotIndex < 0 || static_cast<UINT32>(timing.SlotIndex) >= kSlots) return;
  const UINT32 index = static_cast<UINT32>(timing.SlotIndex);
  if (slots_[index] != &timing) return;
  slots_[index] = nullptr;
  // Marks the slot as vacated, so a tick in progress notices even if the same timing is placed
  // there again.
  ++serials_[index];
}

void CAnimationManager::RequestTick() {
  // One request serves all animations; OnTick clears the flag.
  if (active_) return;
  GetEventLoop()->AnimationRequest = true;
  active_ = true;
}

void CAnimationManager::OnEvent(LoopEvent kind, UINT32 parameter) {
  if (kind == LoopEvent::AnimationTick) OnTick();
}

// Moves one animation to now. False means that a callback took it out of its slot: the timing may
// be destroyed and must not be read again.
bool CAnimationManager::Advance(UINT32 index, UINT64 now) {
  AnimationTiming *const timing = slots_[index];
  const UINT32 serial = serials_[index];
  timing->Now = now;
  if (!timing->Running) {
    // Running was cleared without PauseAnimation, so the pause counts from this tick.
    if (!timing->PauseNoted) {
      timing->PauseTime = now;
      timing->PauseNoted = true;
    }
    return true;
  }
  if (timing->PauseNoted) {
    timing->Start += now - timing->PauseTime;
    timing->PauseTime = 0;
    timing->PauseNoted = false;
  }
  const UINT32 elapsed = static_cast<UINT32>(now - timing->Start);

  for (UINT32 i = 0; i < AnimationTiming::kKeyframes; ++i) {
    const UINT32 keyframe = timing->Keyframes[i];
    if (keyframe == AnimationTiming::kNoKeyframe || elapsed < keyframe) continue;
    // Cleared before the call, so the listener can set a new time in the same entry. Keyframes
    // passed since the last tick all fire now, by index rather than by time.
    timing->Keyframes[i] = AnimationTiming::kNoKeyframe;
    if (timing->Listener != nullptr) timing->Listener->OnKeyframe(*timing, i);
    if (!StillIn(index, timing, serial)) return false;
  }

  // Widened because delay plus duration can exceed 32 bits.
  if (static_cast<UINT64>(elapsed) < static_cast<UINT64>(timing->Delay) + timing->Duration) {
    const double progress = RunProgress(elapsed, timing->Delay, timing->Duration);
    timing->Progress = timing->Reverse ? 1.0 - progress : progress;
    if (timing->Listener != nullptr) timing->Listener->OnProgress(*timing, timing->Progress);
    return StillIn(index, timing, serial);
  }

  // The exact end value is always reported, even when the last tick comes late.
  timing->Progress = timing->Reverse ? 0.0 : 1.0;
  if (timing->Listener != nullptr) {
    timing->Listener->OnProgress(*timing, timing->Progress);
    if (!StillIn(index, timing, serial)) return false;
  }
  // Read again, as OnProgress may have changed the listener.
  if (timing->Listener != nullptr) {
    timing->Listener->OnFinish(*timing);
    if (!StillIn(index, timing, serial)) return false;
  }
  // Takes precedence over Repeat. Both restart from now, so the delay applies to every run.
  if (timing->PingPong) {
    timing->Reverse = !timing->Reverse;
    timing->Start = now;
    if (timing->Listener != nullptr) {
      timing->Listener->OnReverse(*timing);
      if (!StillIn(index, timing, serial)) return false;
    }
  } else if (timing->Repeat) {
    timing->Start = now;
  } else {
    // The finished animation keeps its slot until it is removed.
    timing->Running = false;
  }
  return true;
}

void CAnimationManager::OnTick() {
  // One reading serves the whole pass, so all animations advance to the same moment.
  const UINT64 now = CurrentMilliseconds();
  // Cleared first, so that an animation started during the pass asks for
  // the next tick itself.
  active_ = false;
  bool anyRunning = false;
  for (UINT32 i = 0; i < kSlots; ++i) {
    AnimationTiming *const timing = slots_[i];
    if (timing == nullptr) continue;
    const UINT32 serial = serials_[i];
    if (!Advance(i, now)) continue;
    // Checked again, since only a timing still in its slot may be read.
    if (StillIn(i, timing, serial) && timing->Running) anyRunning = true;
  }
  if (anyRunning) RequestTick();
}
