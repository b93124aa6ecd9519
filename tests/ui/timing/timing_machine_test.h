// A powered-on machine with its tables recorded, and the virtual clock
// moved in milliseconds.
#pragma once

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/timing/millisecond_clock.h"

class TimingMachineTest : public FirmwareTest {
 protected:
  // The clock's one-millisecond measurement is made here, not inside a
  // test's timing. The last test's machine is gone: this one's tables are
  // taken.
  void SetUp() override {
    gST = nullptr;
    RecordImageServices(nullptr, ST());
    GetTscTicksPerSecond();
  }

  void AdvanceMs(UINT64 ms) { Machine().AdvanceTime(ms * 10'000); }
};
