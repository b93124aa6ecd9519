#include <functional>
#include <vector>

#include "tests/ui/timing/timing_machine_test.h"
#include "ui/runtime/timing/deferred_queue.h"

namespace {

class Call : public CDeferredCall {
 public:
  Call(std::vector<int> &log, int id) : log_(log), id_(id) {}
  std::function<void()> Then;
  void Run() override {
    log_.push_back(id_);
    if (Then) std::exchange(Then, nullptr)();
  }

 private:
  std::vector<int> &log_;
  int id_ = 0;
};

class DeferredCalls : public TimingMachineTest {
 protected:
  std::vector<int> log_;
};

TEST_F(DeferredCalls, PostedCallsRunOnceNewestFirst) {
  auto *a = new Call(log_, 1);
  auto *b = new Call(log_, 2);
  auto *idle = new Call(log_, 3);
  a->Post();
  a->Post();
  b->Post();
  GetDeferredQueue()->Run();
  EXPECT_EQ(log_, (std::vector<int>{2, 1}));
  GetDeferredQueue()->Run();
  EXPECT_EQ(log_.size(), 2u) << "nothing was posted again";
  for (Call *call : {a, b, idle}) call->Release();
}

TEST_F(DeferredCalls, CallPostedFromARunIsServedByTheSameRun) {
  auto *first = new Call(log_, 1);
  auto *second = new Call(log_, 2);
  // second is newer, so it is met first; it posts first, already passed.
  second->Then = [&] { first->Post(); };
  second->Post();
  GetDeferredQueue()->Run();
  EXPECT_EQ(log_, (std::vector<int>{2, 1}));
  first->Release();
  second->Release();
}

TEST_F(DeferredCalls, CallsReleasedWhileRunningAreSafe) {
  auto *older = new Call(log_, 1);
  auto *self = new Call(log_, 2);
  auto *newer = new Call(log_, 3);
  // newer releases itself and the next one in the walk; the walk goes on.
  newer->Then = [&] {
    self->Release();
    newer->Release();
  };
  for (Call *call : {older, self, newer}) call->Post();
  GetDeferredQueue()->Run();
  EXPECT_EQ(log_, (std::vector<int>{3, 1}));
  older->Release();
}

}  // namespace
