// The resize tracker.
#include "ui/runtime/drag/resize_tracker.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/view.h"

CResizeTracker::~CResizeTracker() { LeavePointerListeners(); }

void CResizeTracker::LeavePointerListeners() { GetEventLoop()->LeavePointerListenerSlot(ListenerIndex, this); }

void CResizeTracker::Start() {
  if (Target == nullptr) return;
  CEventLoop *loop = GetEventLoop();
  StartX = static_cast<INT32>(loop->PointerX);
  StartY = static_cast<INT32>(loop->PointerY);
  StartWidth = Target->GetWidth();
  StartHeight = Target->GetHeight();
  LeavePointerListeners();
  ListenerIndex = loop->AddPointerListener(this);
  Tracking = true;
}

void CResizeTracker::Start(CView *target, INT32 x, INT32 y, UINT32 state) {
  if (target != nullptr) Target = target;
  Start();
}

void CResizeTracker::Stop(CView *target, INT32 x, INT32 y, UINT32 state) { Stop(); }

void CResizeTracker::OnMove(INT32 x, INT32 y, UINT32 flags) {
  if (!Tracking || Target == nullptr) return;
  const INT32 width = ClampToBounds(StartWidth + x - StartX, MinWidth, MaxWidth);
  const INT32 height = ClampToBounds(StartHeight + y - StartY, MinHeight, MaxHeight);
  if (Sides != ResizeSides::Height) Target->SetWidth(width);
  if (Sides != ResizeSides::Width) Target->SetHeight(height);
}

void CResizeTracker::Stop() {
  if (Target == nullptr) return;
  LeavePointerListeners();
  Tracking = false;
}
