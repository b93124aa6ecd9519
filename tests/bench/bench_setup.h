// The reference board's setup on the simulated machine, as the measurements
// drive it: the driver started from a volume that holds its setup data and
// the setup face, the board's forms driver, consoles with a 1024 x 768
// screen whose block transfers are counted, and a script that runs inside
// the setup's event loop and takes its turns one at a time.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "platform/uefi/types.h"
#include "tests/firmware/machine.h"

class BenchSetup {
 public:
  using Clock = std::chrono::steady_clock;

  // Powers the board on and starts the driver; Error() says what failed.
  explicit BenchSetup(UINT32 width = 1024, UINT32 height = 768);
  BenchSetup(const BenchSetup &) = delete;
  BenchSetup &operator=(const BenchSetup &) = delete;

  // Enters the setup (in the advanced mode unless asked for the easy one)
  // and runs script once the setup's loop turns; leaving the script leaves
  // the setup. False when the setup could not be entered or the script
  // never ran.
  bool Run(const std::function<void(BenchSetup &)> &script, bool easyMode = false);
  // The same, with the setup entered by launch (a browser call) instead.
  bool RunFrom(const std::function<EFI_STATUS()> &launch, const std::function<void(BenchSetup &)> &script);

  // One turn of the setup's event loop, from the script.
  void Turn();
  // Turns until three in a row send nothing to the screen, at most limit;
  // false when the screen never settled.
  bool Settle(int limit = 400);
  // When the last turn that sent pixels ended (or the script began).
  Clock::time_point LastChange() const { return lastChange_; }
  // Runs action, then turns until the screen settles: the time from the
  // action to the end of the last turn that sent pixels, in microseconds,
  // and the pixels sent. False when it never settled.
  struct Change {
    double Microseconds = 0;
    UINT64 Pixels = 0;
  };
  bool Measure(const std::function<void()> &action, Change *change);

  void Key(UINT16 scanCode, CHAR16 character = 0);
  // Pixels the block transfers sent to the screen since power-on.
  UINT64 PixelsSent() const;
  UINT32 Width() const { return width_; }
  UINT32 Height() const { return height_; }
  UINT64 ScreenPixels() const { return static_cast<UINT64>(width_) * height_; }
  bool Traced(const std::string &text) const;

  // The heap in use just before the driver started: the machine's own.
  size_t HeapBeforeDriver() const { return heapBeforeDriver_; }
  sim::Machine &Machine() { return machine_; }
  const std::string &Error() const { return error_; }

 private:
  sim::Machine machine_;
  UINT32 width_ = 0;
  UINT32 height_ = 0;
  std::string error_;
  Clock::time_point lastChange_{};
  size_t heapBeforeDriver_ = 0;

  friend EFI_STATUS EFIAPI ScriptedPoll(CORE_POINTER_PROTOCOL *self);
};

// The option that makes this program run one measurement and print it.
inline constexpr char kPowerOnOption[] = "--power-on";

// Numbers a measurement hands back, by key.
using BenchResults = std::map<std::string, double>;
// A measurement of the setup: fills results, or says what failed in error.
using PowerOnMeasurement = void (*)(BenchResults &results, std::string &error);

// Registers a measurement under its name, for RunInFreshPowerOn.
struct PowerOnRegistration {
  PowerOnRegistration(const char *name, PowerOnMeasurement measurement);
};

// Runs the named measurement in a new process of this program, so that it
// starts from fresh globals as a power-on does; gives back its results, or
// false with the reason (its own, or how the process ended).
bool RunInFreshPowerOn(const char *name, BenchResults *results, std::string *error);
// The new process's side: runs the named measurement and prints its
// results on standard output; the process's exit status.
int RunPowerOnMeasurement(const char *name);
