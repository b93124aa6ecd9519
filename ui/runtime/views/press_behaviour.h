// Something a left press on a panel starts and the release stops: moving
// the panel with the pointer, resizing it, or dragging it with a fling.
// The drag classes implement it; a panel owns the ones installed on it.
#pragma once

#include "platform/uefi/types.h"

class CView;

class CPressBehaviour {
 public:
  virtual ~CPressBehaviour() = default;
  // x and y relative to the pressed view, as the view's pointer events
  // give them; target is the view the behaviour acts on.
  virtual void Start(CView *target, INT32 x, INT32 y, UINT32 state) = 0;
  virtual void Stop(CView *target, INT32 x, INT32 y, UINT32 state) = 0;
  // Between Start and Stop, for behaviours that follow the pointer.
  virtual bool IsActive() const { return false; }
};
