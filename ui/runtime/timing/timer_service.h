// The timers of the graphical setup, counted down every 100 ms by the event
// loop: view timers call a view's OnTimer, callback timers call an object.
// A view that dies loses its timers at once, so no timer calls a freed view.
#pragma once

#include <array>

#include "ui/runtime/loop/listeners.h"
#include "ui/runtime/views/view_lifetime.h"

class CTimerCallback {
 public:
  virtual ~CTimerCallback() = default;
  virtual void OnTimer() = 0;
};

class CTimerService final : public CTickListener, public CViewLifetimeObserver {
 public:
  static constexpr UINT32 kTimers = 64;
  static constexpr UINT32 kTickMs = 100;
  static constexpr UINT32 kCallbackTimerBit = 0x80000000;
  static constexpr UINT32 kNoTimer = 0xFFFFFFFF;

  struct ViewTimer {
    bool Active = false;
    CView *View = nullptr;
    UINT32 ReloadTicks = 0;
    UINT32 RemainingTicks = 0;
    UINT32 TimerId = 0;
  };
  struct CallbackTimer {
    bool Active = false;
    CTimerCallback *Target = nullptr;
    UINT32 ReloadTicks = 0;
    UINT32 RemainingTicks = 0;
  };

  // target->OnTimer runs every ticks x 100 ms. Returns the timer's
  // identifier (its index with the callback bit), or kNoTimer when all are
  // taken.
  UINT32 AddCallbackTimer(CTimerCallback *target, UINT32 ticks);
  // view->OnTimer(timerId) runs every ticks x 100 ms. Returns the index, or
  // kNoTimer when all are taken.
  UINT32 AddViewTimer(CView *view, UINT32 ticks, UINT32 timerId);
  // Identifiers that name no timer of the table (kNoTimer among them) are ignored.
  void StopCallbackTimer(UINT32 identifier);
  void StopViewTimer(UINT32 index);

  void OnTick() override;
  void OnViewDying(CView *view) override;

  const ViewTimer &ViewTimerAt(UINT32 index) const { return viewTimers_[index]; }
  const CallbackTimer &CallbackTimerAt(UINT32 index) const { return callbackTimers_[index]; }
  UINT32 PeriodicIndex() const { return periodicIndex_; }

 private:
  friend CTimerService *GetTimerService();
  CTimerService() = default;

  std::array<ViewTimer, kTimers> viewTimers_{};
  std::array<CallbackTimer, kTimers> callbackTimers_{};
  UINT32 periodicIndex_ = kNoTimer;
};

// Made on first use with its 100 ms periodic registration; never destroyed.
CTimerService *GetTimerService();
