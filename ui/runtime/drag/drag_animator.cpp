// The drag animator: a drag, then a fling animation.
#include "ui/runtime/drag/drag_animator.h"

#include "ui/runtime/views/view.h"

CDragAnimator::CDragAnimator(DragAxes axes) : Drag(axes), Fling(0, EaseLinear, this, 0), FlingAxes(axes) {}

void CDragAnimator::StopFling() {
  Fling.Timing.Running = false;
  if (Fling.Timing.Listener != nullptr) Fling.Timing.Listener->OnStop(Fling.Timing);
  RemoveAnimation(Fling.Timing);
}

void CDragAnimator::BeginDrag() {
  StopFling();
  Drag.Start();
}

void CDragAnimator::EndDrag() {
  Drag.Stop();
  if (FlingTarget == nullptr) return;
  FlingRequest request{.Axes = FlingAxes,
                       .VelocityX = static_cast<INT32>(Drag.VelocityX),
                       .VelocityY = static_cast<INT32>(Drag.VelocityY),
                       .StartX = FlingTarget->GetX(),
                       .StartY = FlingTarget->GetY(),
                       .Deceleration = Deceleration,
                       .Snap = Snap,
                       .SnapStepX = SnapStepX,
                       .SnapStepY = SnapStepY};
  const FlingPlan plan = PlanFling(request);
  if (!plan.Glides) return;
  StartX = request.StartX;
  StartY = request.StartY;
  EndX = plan.EndX;
  EndY = plan.EndY;
  StopFling();
  Fling.Timing.Duration = plan.DurationMs;
  Fling.Easing = FlingEasing;
  StartAnimation(Fling.Timing);
}

void CDragAnimator::Start(CView *target, INT32 x, INT32 y, UINT32 state) {
  if (target != nullptr) {
    Drag.DragTarget = target;
    if (FlingTarget == nullptr) FlingTarget = target;
  }
  BeginDrag();
}

void CDragAnimator::Stop(CView *target, INT32 x, INT32 y, UINT32 state) { EndDrag(); }

void CDragAnimator::OnValue(UINT32 id, double value) {
  if (FlingTarget == nullptr) return;
  if (MovesX(FlingAxes)) FlingTarget->SetX(ClampToBounds(FlingPosition(StartX, EndX, value), FlingMinX, FlingMaxX));
  if (MovesY(FlingAxes)) FlingTarget->SetY(ClampToBounds(FlingPosition(StartY, EndY, value), FlingMinY, FlingMaxY));
}
