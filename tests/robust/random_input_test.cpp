// Random keys, clicks, drags, wheel turns and clock jumps over every page of
// the reference board's setup, under the sanitizers: no crash, no hang, no
// broken firmware rule, and the run reaches the pages it must.
//
// The long run (`make robust`) feeds FOYER_ROBUST_EVENTS events, seeded by
// FOYER_ROBUST_SEED; without them the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/robust/random_run.h"

namespace {

using robust::RunOptions;
using robust::RunResult;

void ExpectSound(const RunResult &result, const RunOptions &options) {
  std::printf("%s", robust::Report(result).c_str());
  EXPECT_EQ(result.Events, options.Events) << "every event was fed";
  for (const std::string &fault : result.Faults) ADD_FAILURE() << fault;
}

TEST(RandomInput, ShortRunOverEveryStagingFindsNoFault) {
  RunOptions options;
  options.Seed = 1;
  options.Stagings = robust::BoardStagings();
  options.EventsPerPowerOn = 125;
  options.Events = options.EventsPerPowerOn * options.Stagings.size();
  const RunResult result = robust::RunRandomInput(options);
  ExpectSound(result, options);
  for (const std::string &page : robust::PagesToReach())
    EXPECT_TRUE(result.Pages.count(page) != 0) << page << " was never shown";
}

TEST(RandomInput, LongRun) {
  const char *events = std::getenv("FOYER_ROBUST_EVENTS");
  if (events == nullptr) GTEST_SKIP() << "FOYER_ROBUST_EVENTS is not set";
  const char *seed = std::getenv("FOYER_ROBUST_SEED");
  RunOptions options;
  options.Seed = seed != nullptr ? std::strtoull(seed, nullptr, 0) : 1;
  options.Events = std::strtoull(events, nullptr, 0);
  options.EventsPerPowerOn = 1000;
  options.Stagings = robust::BoardStagings();
  const RunResult result = robust::RunRandomInput(options);
  ExpectSound(result, options);
  for (const std::string &page : robust::PagesToReach())
    EXPECT_TRUE(result.Pages.count(page) != 0) << page << " was never shown";
}

}  // namespace
