#include "ui/runtime/timing/timer_service.h"

#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/views/view.h"

namespace {

CTimerService *gTimerService = nullptr;

// Counts one tick down; true when the timer is due (and reloaded).
template <typename Timer>
bool CountDown(Timer &timer) {
  if (!timer.Active) return false;
  if (timer.RemainingTicks > 1) {
    --timer.RemainingTicks;
    return false;
  }
  timer.RemainingTicks = timer.ReloadTicks;
  return true;
}

}  // namespace

CTimerService *GetTimerService() {
  if (gTimerService == nullptr) {
    gTimerService = new CTimerService();
    gTimerService->periodicIndex_ = GetEventLoop()->AddPeriodicTimer(gTimerService, CTimerService::kTickMs);
    AddViewLifetimeObserver(gTimerService);
  }
  return gTimerService;
}

UINT32 CTimerService::AddCallbackTimer(CTimerCallback *target, UINT32 ticks) {
  if (target == nullptr) return kNoTimer;
  for (UINT32 i = 0; i < kTimers; ++i) {
    if (!callbackTimers_[i].Active) {
      callbackTimers_[i] = CallbackTimer{true, target, ticks, ticks};
      return kCallbackTimerBit | i;
    }
  }
  return kNoTimer;
}

UINT32 CTimerService::AddViewTimer(CView *view, UINT32 ticks, UINT32 timerId) {
  if (view == nullptr) return kNoTimer;
  for (UINT32 i = 0; i < kTimers; ++i) {
    if (!viewTimers_[i].Active) {
      viewTimers_[i] = ViewTimer{true, view, ticks, ticks, timerId};
      return i;
    }
  }
  return kNoTimer;
}

void CTimerService::StopCallbackTimer(UINT32 identifier) {
  if ((identifier & kCallbackTimerBit) == 0) return;
  const UINT32 index = identifier & ~kCallbackTimerBit;
  if (index < kTimers) callbackTimers_[index] = CallbackTimer{};
}

void CTimerService::StopViewTimer(UINT32 index) {
  if (index < kTimers) viewTimers_[index] = ViewTimer{};
}

void CTimerService::OnViewDying(CView *view) {
  for (ViewTimer &timer : viewTimers_)
    if (timer.View == view) timer = ViewTimer{};
}

void CTimerService::OnTick() {
  // The records stay in this table whatever a callback destroys, and a
  // dying view clears its own; each call reads its target afresh.
  for (ViewTimer &timer : viewTimers_) {
    if (CountDown(timer)) timer.View->OnTimer(timer.TimerId);
  }
  for (CallbackTimer &timer : callbackTimers_) {
    if (CountDown(timer)) timer.Target->OnTimer();
  }
}
