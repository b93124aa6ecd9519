// Random keys, clicks, drags, wheel turns and clock jumps over every page of
// the reference board's setup, under the sanitizers: no crash, no hang, no
// broken firmware rule, and the run reaches the pages it must.
//
// The long run (`make robust`) feeds FOYER_ROBUST_EVENTS events, seeded by
// FOYER_ROBUST_SEED; without them the test is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/robust/random_run.h"

namespace {

using robust::RunOptions;
using robust::RunResult;

constexpr std::uint64_t kLongRunEventsPerPowerOn = 1000;

void ExpectSound(const RunResult &result, const RunOptions &options) {
  std::printf("%s", robust::Report(result).c_str());
  EXPECT_EQ(result.Events, options.Events) << "every event was fed";
  for (const std::string &fault : result.Faults) ADD_FAILURE() << fault;
}

TEST(RandomInput, ShortRunOverEveryStagingFindsNoFault) {
  RunOptions options;
  options.Seed = 1;
  options.Stagings = robust::BoardStagings();
  options.EventsPerPowerOn = 100;
  options.Events = options.EventsPerPowerOn * options.Stagings.size();
  const RunResult result = robust::RunRandomInput(options);
  ExpectSound(result, options);
  for (const std::string &page : robust::PagesToReach())
    EXPECT_TRUE(result.Pages.count(page) != 0) << page << " was never shown";
}

// A keyboard that stops answering once the setup shows: the loop turns but
// never reads the key it was given, which the run must call a hang.
TEST(RandomInput, AKeyTheLoopNeverReadsIsAHang) {
  RunOptions options;
  options.Seed = 1;
  options.Events = 6;
  options.EventsPerPowerOn = options.Events;
  options.WhenSetupOpens = [](sim::Machine &machine) {
    machine.Inject({.Service = "ReadKeyStrokeEx", .Occurrence = 0, .Status = EFI_DEVICE_ERROR});
  };
  const RunResult result = robust::RunRandomInput(options);
  ASSERT_FALSE(result.Faults.empty());
  for (const std::string &fault : result.Faults)
    EXPECT_NE(fault.find("hang: a key was not read within the bound of turns"), std::string::npos) << fault;
}

// Runs that once found a fault, replayed to the event that showed it: the
// long run's options with the seed and the number of events.
TEST(RandomInput, RunsThatFoundFaultsStaySound) {
  struct Case {
    const char *Fault;
    std::uint64_t Seed;
    std::uint64_t Events;
  };
  const Case cases[] = {
      {"a favourite removed by a click kept the focus, and its freed row heard the blur", 4, 386},
      {"OK on the fan page's chassis group built the page anew under the button's own press", 2, 1601},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Fault);
    RunOptions options;
    options.Seed = c.Seed;
    options.Events = c.Events;
    options.EventsPerPowerOn = kLongRunEventsPerPowerOn;
    options.Stagings = robust::BoardStagings();
    ExpectSound(robust::RunRandomInput(options), options);
  }
}

TEST(RandomInput, LongRun) {
  const char *events = std::getenv("FOYER_ROBUST_EVENTS");
  if (events == nullptr) GTEST_SKIP() << "FOYER_ROBUST_EVENTS is not set";
  const char *seed = std::getenv("FOYER_ROBUST_SEED");
  RunOptions options;
  options.Seed = seed != nullptr ? std::strtoull(seed, nullptr, 0) : 1;
  options.Events = std::strtoull(events, nullptr, 0);
  options.EventsPerPowerOn = kLongRunEventsPerPowerOn;
  options.Stagings = robust::BoardStagings();
  const RunResult result = robust::RunRandomInput(options);
  ExpectSound(result, options);
  for (const std::string &page : robust::PagesToReach())
    EXPECT_TRUE(result.Pages.count(page) != 0) << page << " was never shown";
}

}  // namespace
