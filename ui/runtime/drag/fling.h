// Where a flung view stops and how long it glides: constant deceleration
// from the release velocity, the stop optionally snapped to a grid.
#pragma once

#include "platform/uefi/types.h"

// Which coordinates a drag or a fling moves.
enum class DragAxes : INT32 { X = 0, Y = 1, Both = 2 };

inline constexpr bool MovesX(DragAxes axes) { return axes == DragAxes::X || axes == DragAxes::Both; }
inline constexpr bool MovesY(DragAxes axes) { return axes == DragAxes::Y || axes == DragAxes::Both; }

// No bound on that side. It lies outside every real position, so that a
// bound of -1 (content one pixel larger than its clip) still holds.
inline constexpr INT32 kNoBound = static_cast<INT32>(0x80000000u);

// Applies the lower bound, then the upper one.
inline constexpr INT32 ClampToBounds(INT32 value, INT32 minimum, INT32 maximum) {
  if (minimum != kNoBound && value < minimum) value = minimum;
  if (maximum != kNoBound && value > maximum) value = maximum;
  return value;
}

struct FlingRequest {
  DragAxes Axes = DragAxes::X;
  INT32 VelocityX = 0;  // pixels per second
  INT32 VelocityY = 0;
  INT32 StartX = 0;
  INT32 StartY = 0;
  float Deceleration = 0;  // pixels per second squared
  bool Snap = false;
  INT32 SnapStepX = 0;  // 0: no grid
  INT32 SnapStepY = 0;
};

struct FlingPlan {
  bool Glides = false;  // false: the release velocity does not move the view
  INT32 EndX = 0;
  INT32 EndY = 0;
  UINT32 DurationMs = 0;
};

FlingPlan PlanFling(const FlingRequest &request);

// The position at eased progress 0..1 from start to end.
INT32 FlingPosition(INT32 start, INT32 end, double progress);
