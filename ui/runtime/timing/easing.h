// Easing curves: each shapes the progress of an animation's timing record.
#pragma once

#include "ui/runtime/timing/animation.h"

using EasingFunction = double (*)(const AnimationTiming &timing);

double EaseLinear(const AnimationTiming &timing);
double EaseOutQuad(const AnimationTiming &timing);
double EaseCubic(const AnimationTiming &timing);
