#include "ui/runtime/timing/value_animation.h"

CValueAnimation::CValueAnimation(UINT32 durationMs, EasingFunction easing, CValueReceiver *receiver, UINT32 receiverId)
    : Easing(easing != nullptr ? easing : EaseLinear), Receiver(receiver), ReceiverId(receiverId) {
  Timing.Duration = durationMs;
  Timing.Listener = this;
}

void CValueAnimation::OnStart(AnimationTiming &timing) {
  if (Receiver != nullptr) Receiver->OnValueStart(ReceiverId);
}

void CValueAnimation::OnFinish(AnimationTiming &timing) {
  if (Receiver != nullptr) Receiver->OnValueFinish(ReceiverId);
}

void CValueAnimation::OnProgress(AnimationTiming &timing, double progress) {
  if (Receiver != nullptr) Receiver->OnValue(ReceiverId, Easing(timing));
}
