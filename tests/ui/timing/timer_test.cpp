#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/loop/probe_view.h"
#include "tests/ui/timing/timing_machine_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/timer_service.h"

namespace {

using Log = std::vector<std::string>;

class Callback : public CTimerCallback {
 public:
  Callback(Log &log, std::string name) : log_(log), name_(std::move(name)) {}
  std::function<void()> Then;
  void OnTimer() override {
    log_.push_back(name_);
    if (Then) Then();
  }

 private:
  Log &log_;
  std::string name_;
};

class Timers : public TimingMachineTest {
 protected:
  void SetUp() override {
    TimingMachineTest::SetUp();
    service_ = GetTimerService();
    root_ = new CView(nullptr);
  }
  void TearDown() override {
    root_->Release();
    TimingMachineTest::TearDown();
  }
  // One service tick: 100 ms of the clock and the loop's timer step.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      AdvanceMs(100);
      GetEventLoop()->RunPeriodicTimers();
    }
  }

  CTimerService *service_ = nullptr;
  CView *root_ = nullptr;
  Log log_;
};

TEST_F(Timers, CallbackTimerOfTenTicksFiresEverySecond) {
  Callback callback(log_, "c");
  const UINT32 id = service_->AddCallbackTimer(&callback, 10);
  EXPECT_EQ(id, CTimerService::kCallbackTimerBit | 0);
  Tick(9);
  EXPECT_TRUE(log_.empty());
  Tick();
  EXPECT_EQ(log_.size(), 1u);
  Tick(9);
  EXPECT_EQ(log_.size(), 1u);
  Tick();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(Timers, ViewTimerComesBeforeACallbackTimerOnTheSameTick) {
  Callback callback(log_, "callback");
  service_->AddCallbackTimer(&callback, 2);
  auto *view = new ProbeView(root_, "view", log_, 0, 0, 10, 10);
  service_->AddViewTimer(view, 2, 7);
  Tick(2);
  EXPECT_EQ(log_, (Log{"view timer7", "callback"}));
}

TEST_F(Timers, StoppingIgnoresIdentifiersOfNoTimer) {
  Callback first(log_, "first");
  Callback second(log_, "second");
  const UINT32 firstId = service_->AddCallbackTimer(&first, 1);
  service_->AddCallbackTimer(&second, 1);
  for (UINT32 stray : {CTimerService::kNoTimer, 0u, 1u, CTimerService::kCallbackTimerBit | CTimerService::kTimers})
    service_->StopCallbackTimer(stray);
  service_->StopViewTimer(CTimerService::kNoTimer);
  Tick();
  EXPECT_EQ(log_, (Log{"first", "second"}));
  service_->StopCallbackTimer(firstId);
  Tick();
  EXPECT_EQ(log_, (Log{"first", "second", "second"}));
}

TEST_F(Timers, FullTableHandsOutNoTimer) {
  std::vector<std::unique_ptr<Callback>> callbacks;
  for (UINT32 i = 0; i < CTimerService::kTimers; ++i) {
    callbacks.push_back(std::make_unique<Callback>(log_, "c"));
    ASSERT_NE(service_->AddCallbackTimer(callbacks.back().get(), 5), CTimerService::kNoTimer);
  }
  Callback late(log_, "late");
  EXPECT_EQ(service_->AddCallbackTimer(&late, 5), CTimerService::kNoTimer);
}

// A view that removes itself from its own tick, and one removed between
// ticks: neither is called again, and ASan sees no use after free.
TEST_F(Timers, DyingViewLosesItsTimers) {
  auto *self = new ProbeView(root_, "self", log_, 0, 0, 10, 10);
  auto *other = new ProbeView(root_, "other", log_, 0, 0, 10, 10);
  self->ActOn = "timer1";
  self->Action = [self] { self->RemoveSelf(); };
  const UINT32 selfIndex = service_->AddViewTimer(self, 1, 1);
  const UINT32 otherIndex = service_->AddViewTimer(other, 1, 2);
  Tick();
  EXPECT_FALSE(service_->ViewTimerAt(selfIndex).Active);
  other->RemoveSelf();
  EXPECT_FALSE(service_->ViewTimerAt(otherIndex).Active);
  Tick(3);
  EXPECT_EQ(log_, (Log{"self timer1", "other timer2"}));
}

TEST_F(Timers, CallbackThatStopsItsOwnTimerIsNotCalledAgain) {
  Callback callback(log_, "c");
  const UINT32 id = service_->AddCallbackTimer(&callback, 1);
  callback.Then = [&] { service_->StopCallbackTimer(id); };
  Tick(3);
  EXPECT_EQ(log_, (Log{"c"}));
}

}  // namespace
