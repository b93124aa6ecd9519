// Moves a view with the pointer while a drag lasts, inside bounds, and
// measures the pointer's speed so that the release can fling the view on.
// The tracker listens to the pointer only between Start and Stop.
#pragma once

#include <array>

#include "ui/runtime/drag/fling.h"
#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/views/press_behaviour.h"

class CView;

class CDragTracker : public CPointerListener, public CPressBehaviour {
 public:
  // A drag that ends this far from its press point in x or in y can fling.
  static constexpr INT32 kFlingThreshold = 10;
  static constexpr UINT32 kSamples = 5;
  // Proportional drags move y against the pointer by height / this per pixel.
  static constexpr INT32 kProportionalDivisor = 456;

  explicit CDragTracker(DragAxes axes) : Axes(axes) {}
  ~CDragTracker() override;
  CDragTracker(const CDragTracker &) = delete;
  CDragTracker &operator=(const CDragTracker &) = delete;

  void Start();
  void Stop();
  void OnMove(INT32 x, INT32 y, UINT32 flags) override;
  // The press behaviour: a press on target drags it.
  void Start(CView *target, INT32 x, INT32 y, UINT32 state) override;
  void Stop(CView *target, INT32 x, INT32 y, UINT32 state) override;
  bool IsActive() const override { return Tracking; }

  bool Tracking = false;
  CView *DragTarget = nullptr;
  DragAxes Axes = DragAxes::X;
  INT32 DragMinX = kNoBound;
  INT32 DragMinY = kNoBound;
  INT32 DragMaxX = kNoBound;
  INT32 DragMaxY = kNoBound;
  INT32 PressX = 0;
  INT32 PressY = 0;
  INT32 OffsetX = 0;  // the target's absolute position minus the press
  INT32 OffsetY = 0;
  UINT32 ListenerIndex = kNoListener;
  UINT64 PrevTime = 0;  // time-stamp counter values
  INT32 PrevX = 0;
  INT32 PrevY = 0;
  UINT64 LastTime = 0;
  INT32 LastX = 0;
  INT32 LastY = 0;
  std::array<double, kSamples> SamplesX{};  // pixels per second, a ring
  std::array<double, kSamples> SamplesY{};
  UINT32 SampleIndex = 0;
  UINT32 SampleCount = 0;
  double VelocityX = 0;  // at release
  double VelocityY = 0;
  bool Proportional = false;

  static constexpr UINT32 kNoListener = 0xFFFFFFFF;

 private:
  void LeavePointerListeners();
  void MoveTarget(INT32 x, INT32 y);
  void TakeSample(INT32 x, INT32 y);
};
