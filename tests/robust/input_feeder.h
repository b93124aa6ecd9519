// Feeds a power-on's share of a random-input run into the setup, one event
// at a time, from the event loop's own read of the pointer: each turn moves
// the clock on, carries out the next step of a pointer gesture, or, once
// the last event was read and a few turns have passed, gives the next. A
// key that the loop does not read within a bound of turns is a hang, and
// so is machine time passing in stalls with no turn at all.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/uefi/protocols/console.h"
#include "tests/firmware/machine.h"
#include "tests/robust/input_stream.h"
#include "tests/robust/page_census.h"
#include "tests/robust/run_record.h"

namespace robust {

// Turns a fed key may wait before the loop reads it.
inline constexpr std::uint64_t kReadBound = 2000;

class InputFeeder {
 public:
  // Feeds events until record.Events reaches lastEvent; opening lists the
  // events that bring the setup to the page this power-on starts on.
  // whenSetupOpens, when given, runs once the setup first shows.
  InputFeeder(sim::Machine &machine, RunRecord &record, std::uint64_t seed, std::uint64_t lastEvent,
              std::vector<InputEvent> opening, std::function<void(sim::Machine &)> whenSetupOpens = {});
  ~InputFeeder();
  InputFeeder(const InputFeeder &) = delete;
  InputFeeder &operator=(const InputFeeder &) = delete;

  // Wraps the pointer's position read and the stall, and waits on the idle machine.
  void Install();
  // Ends the power-on: the record is written and the process leaves.
  [[noreturn]] void Finish(PowerOnEnd end, const char *fault = nullptr);
  bool SetupSeen() const { return setupSeen_; }

 private:
  struct PointerStep {
    INT32 X = 0;
    INT32 Y = 0;
    std::optional<CorePointerButton> Button;
  };

  static EFI_STATUS EFIAPI GetPosition(CORE_POINTER_PROTOCOL *self, INT32 *x, INT32 *y, INT32 *z);
  static EFI_STATUS EFIAPI Stall(UINTN microseconds);
  void OnTurn();
  void OnIdle();
  void OnStall();
  void Feed(const InputEvent &event);
  void Gesture(const InputEvent &event, CorePointerButton button);
  void CheckViolations();
  void Tally();

  sim::Machine &machine_;
  RunRecord &record_;
  InputStream stream_;
  std::uint64_t lastEvent_ = 0;
  std::deque<InputEvent> opening_;
  std::deque<PointerStep> gesture_;
  std::uint64_t waitTurns_ = 0;
  std::uint64_t settle_ = 0;
  std::uint64_t lastTurnTime_ = 0;
  size_t violationsSeen_ = 0;
  bool setupSeen_ = false;
  std::function<void(sim::Machine &)> whenSetupOpens_;
  bool inTurn_ = false;
  CORE_POINTER_PROTOCOL *pointer_ = nullptr;
  EFI_STATUS(EFIAPI *realGetPosition_)(CORE_POINTER_PROTOCOL *, INT32 *, INT32 *, INT32 *) = nullptr;
  EFI_STATUS(EFIAPI *realStall_)(UINTN) = nullptr;
};

}  // namespace robust
