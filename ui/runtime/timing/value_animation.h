// An animation that is its own listener and hands its eased progress to a
// receiver: the usual way a widget fades, slides or grows a value.
#pragma once

#include "ui/runtime/timing/animation.h"
#include "ui/runtime/timing/easing.h"

class CValueReceiver {
 public:
  virtual ~CValueReceiver() = default;
  virtual void OnValueStart(UINT32 id) {}
  virtual void OnValueFinish(UINT32 id) {}
  virtual void OnValue(UINT32 id, double value) {}
};

class CValueAnimation final : public CAnimationListener {
 public:
  CValueAnimation(UINT32 durationMs, EasingFunction easing, CValueReceiver *receiver, UINT32 receiverId);

  void OnStart(AnimationTiming &timing) override;
  void OnFinish(AnimationTiming &timing) override;
  void OnProgress(AnimationTiming &timing, double progress) override;

  AnimationTiming Timing;
  EasingFunction Easing = EaseLinear;
  CValueReceiver *Receiver = nullptr;
  UINT32 ReceiverId = 0;
};
