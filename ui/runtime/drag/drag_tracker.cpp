// The drag tracker: the target follows the pointer, the last five moves
// give the release velocity.
#include "ui/runtime/drag/drag_tracker.h"

#include "platform/hardware.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/millisecond_clock.h"
#include "ui/runtime/views/view.h"

namespace {

INT32 Distance(INT32 a, INT32 b) { return a > b ? a - b : b - a; }

// Counter ticks as milliseconds, never 0: two moves in one tick still give
// a finite speed.
double ElapsedMilliseconds(UINT64 from, UINT64 to) {
  const UINT64 rate = GetTscTicksPerSecond();
  const double ms = rate != 0 ? static_cast<double>(to - from) * 1000.0 / static_cast<double>(rate) : 0.0;
  return ms > 0.0 ? ms : 1.0;
}

}  // namespace

CDragTracker::~CDragTracker() { LeavePointerListeners(); }

void CDragTracker::LeavePointerListeners() { GetEventLoop()->LeavePointerListenerSlot(ListenerIndex, this); }

void CDragTracker::Start() {
  if (DragTarget != nullptr) {
    CEventLoop *loop = GetEventLoop();
    PressX = static_cast<INT32>(loop->PointerX);
    PressY = static_cast<INT32>(loop->PointerY);
    OffsetX = DragTarget->GetAbsoluteX() - PressX;
    OffsetY = DragTarget->GetAbsoluteY() - PressY;
    LeavePointerListeners();
    ListenerIndex = loop->AddPointerListener(this);
    Tracking = true;
  }
  SampleIndex = 0;
  SampleCount = 0;
}

void CDragTracker::Start(CView *target, INT32 x, INT32 y, UINT32 state) {
  if (target != nullptr) DragTarget = target;
  Start();
}

void CDragTracker::Stop(CView *target, INT32 x, INT32 y, UINT32 state) { Stop(); }

void CDragTracker::OnMove(INT32 x, INT32 y, UINT32 flags) {
  if (Tracking && DragTarget != nullptr) MoveTarget(x, y);
  TakeSample(x, y);
}

void CDragTracker::MoveTarget(INT32 x, INT32 y) {
  CView *parent = DragTarget->GetParent();
  const INT32 parentX = parent != nullptr ? parent->GetAbsoluteX() : 0;
  const INT32 parentY = parent != nullptr ? parent->GetAbsoluteY() : 0;
  const INT32 newX = ClampToBounds(x + OffsetX - parentX, DragMinX, DragMaxX);
  INT32 newY = y + OffsetY - parentY;
  if (Proportional) newY = PressY + DragTarget->GetHeight() * (PressY - y) / kProportionalDivisor + OffsetY - parentY;
  newY = ClampToBounds(newY, DragMinY, DragMaxY);
  if (MovesX(Axes)) DragTarget->SetX(newX);
  if (MovesY(Axes)) DragTarget->SetY(newY);
}

void CDragTracker::TakeSample(INT32 x, INT32 y) {
  PrevX = LastX;
  PrevY = LastY;
  PrevTime = LastTime;
  LastX = x;
  LastY = y;
  LastTime = ReadTimeStampCounter();
  const double ms = ElapsedMilliseconds(PrevTime, LastTime);
  SamplesX[SampleIndex] = (LastX - PrevX) * 1000.0 / ms;
  SamplesY[SampleIndex] = (LastY - PrevY) * 1000.0 / ms;
  SampleCount++;
  SampleIndex = (SampleIndex + 1) % kSamples;
}

void CDragTracker::Stop() {
  LeavePointerListeners();
  Tracking = false;
  const CEventLoop *loop = GetEventLoop();
  VelocityX = VelocityY = 0;
  const bool farEnough = Distance(static_cast<INT32>(loop->PointerX), PressX) > kFlingThreshold ||
                         Distance(static_cast<INT32>(loop->PointerY), PressY) > kFlingThreshold;
  if (SampleCount < kSamples || !farEnough) return;
  double sumX = 0;
  double sumY = 0;
  for (UINT32 i = 0; i < kSamples; i++) {
    sumX += SamplesX[i];
    sumY += SamplesY[i];
  }
  VelocityX = sumX / kSamples;
  VelocityY = sumY / kSamples;
}
