// A machine with a console and a core pointer, and listeners that write
// down what the event loop hands them.
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "ui/runtime/loop/event_loop.h"
#include "ui/runtime/timing/millisecond_clock.h"

class KeyLog : public CKeyListener {
 public:
  std::vector<KeyAction> Actions;
  void OnKey(KeyAction action) override { Actions.push_back(action); }
};

// Writes each call as text such as "left down 10,5", so a test can compare a whole sequence at
// once. The third argument is not recorded.
class PointerLog : public CPointerListener {
 public:
  std::vector<std::string> Events;
  void OnMove(INT32 x, INT32 y, UINT32) override { Add("move", x, y); }
  void OnLeftDown(INT32 x, INT32 y, UINT32) override { Add("left down", x, y); }
  void OnLeftUp(INT32 x, INT32 y, UINT32) override { Add("left up", x, y); }
  void OnRightDown(INT32 x, INT32 y, UINT32) override { Add("right down", x, y); }
  void OnRightUp(INT32 x, INT32 y, UINT32) override { Add("right up", x, y); }
  void OnMiddleDown(INT32 x, INT32 y, UINT32) override { Add("middle down", x, y); }

 private:
  void Add(const char *what, INT32 x, INT32 y) {
    Events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
  }
};

class LoopMachineTest : public FirmwareTest {
 protected:
  void SetUp() override {
    Machine().AttachTextInput();
    // The console input is attached first, so the system table recorded here already has it.
    RecordImageServices(nullptr, ST());
    // The result is dropped; the call is made here so that it comes before a test moves the clock.
    GetTscTicksPerSecond();
  }
  // Simulated time counts in units of 100 ns, 10,000 to the millisecond, so 350 ms is 3,500,000
  // units.
  void AdvanceMs(UINT64 ms) { Machine().AdvanceTime(ms * 10'000); }
};
