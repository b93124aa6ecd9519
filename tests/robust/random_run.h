// A random-input run over the reference board: power-on after power-on,
// each in a process of its own (the driver's globals live for one), each
// starting on one of the stagings in turn and feeding its share of the
// events; the variables go from one power-on to the next. A crash, a
// sanitizer report, a hang or a broken firmware rule is a fault, named
// with the seed and the number of the event that led to it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/uefi/types.h"
#include "tests/firmware/machine.h"
#include "tests/robust/input_stream.h"

namespace robust {

// A variable written before a power-on: a request the board's start reads.
struct StagedVariable {
  std::u16string Name;
  EFI_GUID Guid{};
  std::vector<UINT8> Data;
};

// A byte of a stored variable set before a power-on (nothing when the
// variable is not stored yet or is shorter).
struct StagedByte {
  std::u16string Name;
  EFI_GUID Guid{};
  size_t Offset = 0;
  UINT8 Value = 0;
};

// Where a power-on starts: the variables that ask for it, and the events
// that lead there from the setup's first page.
struct Staging {
  std::string Name;
  std::vector<InputEvent> Opening;
  std::vector<StagedVariable> Variables;
  std::vector<StagedByte> Bytes;
};

struct RunOptions {
  std::uint64_t Seed = 1;
  std::uint64_t Events = 1000;
  std::uint64_t EventsPerPowerOn = 500;
  std::vector<Staging> Stagings;
  // Called in each power-on once the setup shows: a fault the machine is to
  // have from then on.
  std::function<void(sim::Machine &)> WhenSetupOpens;
};

struct RunResult {
  std::uint64_t Events = 0;
  std::uint64_t Turns = 0;
  std::uint64_t PowerOns = 0;
  std::uint64_t Resets = 0;
  std::uint64_t Returns = 0;
  double Seconds = 0;
  std::map<std::string, std::uint64_t> Pages;  // page name: events seen on it
  std::vector<std::string> Faults;
};

RunResult RunRandomInput(const RunOptions &options);

// The stagings of the reference board: each page a run can start on.
std::vector<Staging> BoardStagings();

// The pages every run over all the stagings must reach: each is a
// staging's own first page, so a change of layout elsewhere keeps them.
std::vector<std::string> PagesToReach();

// A summary of the run for the log: rates, power-ons, pages and faults.
std::string Report(const RunResult &result);

}  // namespace robust
