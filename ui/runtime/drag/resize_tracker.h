// Resizes a view by dragging: the size follows the pointer's distance from
// where the drag began, inside bounds. Listens to the pointer only between
// Start and Stop.
#pragma once

#include "ui/runtime/drag/fling.h"
#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/views/press_behaviour.h"

class CView;

// Which sides a resize changes.
enum class ResizeSides : INT32 { Width = 0, Height = 1, Both = 2 };

class CResizeTracker : public CPointerListener, public CPressBehaviour {
 public:
  static constexpr UINT32 kNoListener = 0xFFFFFFFF;

  explicit CResizeTracker(ResizeSides sides) : Sides(sides) {}
  ~CResizeTracker() override;
  CResizeTracker(const CResizeTracker &) = delete;
  CResizeTracker &operator=(const CResizeTracker &) = delete;

  void Start();
  void Stop();
  void OnMove(INT32 x, INT32 y, UINT32 flags) override;
  // The press behaviour: a press on target resizes it.
  void Start(CView *target, INT32 x, INT32 y, UINT32 state) override;
  void Stop(CView *target, INT32 x, INT32 y, UINT32 state) override;

  CView *Target = nullptr;
  ResizeSides Sides = ResizeSides::Width;
  INT32 MinWidth = kNoBound;
  INT32 MinHeight = kNoBound;
  INT32 MaxWidth = kNoBound;
  INT32 MaxHeight = kNoBound;
  bool Tracking = false;
  INT32 StartX = 0;
  INT32 StartY = 0;
  INT32 StartWidth = 0;
  INT32 StartHeight = 0;
  UINT32 ListenerIndex = kNoListener;

 private:
  void LeavePointerListeners();
};
