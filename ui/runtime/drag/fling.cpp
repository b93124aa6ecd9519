// The fling's stop position and duration.
#include "ui/runtime/drag/fling.h"

namespace {

// However slow the release, the glide lasts at least this long.
constexpr float kShortestGlideSeconds = 0.5f;

float Magnitude(float value) { return value < 0 ? -value : value; }

// The stop of one axis under constant deceleration, in whole pixels.
INT32 StopPosition(INT32 velocity, INT32 start, float deceleration, float seconds) {
  const float signedDeceleration = velocity < 0 ? -deceleration : deceleration;
  return static_cast<INT32>(static_cast<float>(velocity) * seconds + static_cast<float>(start) -
                            signedDeceleration * seconds * seconds * 0.5f);
}

// Rounds a stop to the nearest grid line on the side of the motion; the
// divisions truncate toward zero.
INT32 SnapToGrid(INT32 position, INT32 step, INT32 velocity) {
  if (step == 0) return position;
  const INT32 signedStep = velocity < 0 ? -step : step;
  return signedStep * ((position + signedStep / 2) / signedStep);
}

}  // namespace

FlingPlan PlanFling(const FlingRequest &request) {
  FlingPlan plan;
  const bool stillX = request.VelocityX == 0;
  const bool stillY = request.VelocityY == 0;
  if ((request.Axes == DragAxes::X && stillX) || (request.Axes == DragAxes::Y && stillY) ||
      (request.Axes == DragAxes::Both && stillX && stillY))
    return plan;

  const float secondsX = Magnitude(static_cast<float>(request.VelocityX) / request.Deceleration);
  const float secondsY = Magnitude(static_cast<float>(request.VelocityY) / request.Deceleration);
  float seconds = secondsX > secondsY ? secondsX : secondsY;
  if (seconds < kShortestGlideSeconds) seconds = kShortestGlideSeconds;

  plan.Glides = true;
  plan.EndX = StopPosition(request.VelocityX, request.StartX, request.Deceleration, secondsX);
  plan.EndY = StopPosition(request.VelocityY, request.StartY, request.Deceleration, secondsY);
  if (request.Snap) {
    plan.EndX = SnapToGrid(plan.EndX, request.SnapStepX, request.VelocityX);
    plan.EndY = SnapToGrid(plan.EndY, request.SnapStepY, request.VelocityY);
  }
  plan.DurationMs = static_cast<UINT32>(seconds * 1000.0f);
  return plan;
}

INT32 FlingPosition(INT32 start, INT32 end, double progress) {
  return static_cast<INT32>(start + (end - start) * progress);
}
