#include "ui/runtime/timing/easing.h"

double EaseLinear(const AnimationTiming &timing) { return timing.Progress; }

double EaseOutQuad(const AnimationTiming &timing) {
  const double p = timing.Progress;
  return p * (2.0 - p);
}

double EaseCubic(const AnimationTiming &timing) {
  const double p = timing.Progress;
  return p * p * p;
}
