// Drags a view with the pointer and, on release, lets it glide on with
// constant deceleration to a stop that can snap to a grid. Panels install
// one as their fling behaviour.
#pragma once

#include "ui/runtime/drag/drag_tracker.h"
#include "ui/runtime/timing/value_animation.h"
#include "ui/runtime/views/press_behaviour.h"

class CDragAnimator : public CPressBehaviour, public CValueReceiver {
 public:
  static constexpr float kDeceleration = 1400.0f;  // pixels per second squared

  explicit CDragAnimator(DragAxes axes);
  CDragAnimator(const CDragAnimator &) = delete;
  CDragAnimator &operator=(const CDragAnimator &) = delete;

  // Stops a running fling and starts following the pointer.
  void BeginDrag();
  // Stops following the pointer and flings the view when it was released
  // moving.
  void EndDrag();

  // The press behaviour: a press on target drags it.
  void Start(CView *target, INT32 x, INT32 y, UINT32 state) override;
  void Stop(CView *target, INT32 x, INT32 y, UINT32 state) override;

  void OnValue(UINT32 id, double value) override;

  CDragTracker Drag;
  CValueAnimation Fling;
  CView *FlingTarget = nullptr;
  DragAxes FlingAxes = DragAxes::X;
  float Deceleration = kDeceleration;
  INT32 FlingMinX = kNoBound;
  INT32 FlingMaxX = kNoBound;
  INT32 FlingMinY = kNoBound;
  INT32 FlingMaxY = kNoBound;
  INT32 StartX = 0;
  INT32 StartY = 0;
  INT32 EndX = 0;
  INT32 EndY = 0;
  bool Snap = true;
  INT32 SnapStepX = 0;
  INT32 SnapStepY = 0;
  EasingFunction FlingEasing = EaseOutQuad;

 private:
  void StopFling();
};
