// The timing record that every animation embeds, and the listener that
// hears its start, progress and end. The record leaves the animation
// manager's table when it is destroyed, so an animation may be destroyed
// at any time, from its own callbacks too.
#pragma once

#include <array>

#include "platform/uefi/types.h"

struct AnimationTiming;

class CAnimationListener {
 public:
  virtual ~CAnimationListener() = default;

  virtual void OnStart(AnimationTiming &timing) {}
  virtual void OnStop(AnimationTiming &timing) {}
  virtual void OnFinish(AnimationTiming &timing) {}
  virtual void OnReverse(AnimationTiming &timing) {}
  virtual void OnProgress(AnimationTiming &timing, double progress) {}
  virtual void OnKeyframe(AnimationTiming &timing, UINT32 index) {}
};

struct AnimationTiming {
  static constexpr UINT32 kKeyframes = 5;
  static constexpr UINT32 kNoKeyframe = 0xFFFFFFFF;
  static constexpr INT32 kNoSlot = -1;

  AnimationTiming() = default;
  AnimationTiming(const AnimationTiming &) = delete;
  AnimationTiming &operator=(const AnimationTiming &) = delete;
  ~AnimationTiming();

  UINT64 Start = 0;      // ms; shifted forward by pauses
  UINT64 Now = 0;        // ms of the last tick
  UINT64 PauseTime = 0;  // ms at which a stopped animation was first seen
  bool PauseNoted = false;
  UINT32 Duration = 0;  // ms of one run
  bool Repeat = false;
  UINT32 Delay = 0;  // ms before progress starts
  bool Reverse = false;
  bool PingPong = false;
  bool Running = false;
  double Progress = 0.0;
  CAnimationListener *Listener = nullptr;
  // Times in ms from the start; each fires once when reached.
  std::array<UINT32, kKeyframes> Keyframes{kNoKeyframe, kNoKeyframe, kNoKeyframe, kNoKeyframe, kNoKeyframe};
  INT32 SlotIndex = kNoSlot;
};

// Starts or restarts the animation from now.
void StartAnimation(AnimationTiming &timing);
// Holds the animation where it is; ResumeAnimation continues from there.
void PauseAnimation(AnimationTiming &timing);
void ResumeAnimation(AnimationTiming &timing);
// Takes the animation out of the manager's table; it no longer advances.
void RemoveAnimation(AnimationTiming &timing);
