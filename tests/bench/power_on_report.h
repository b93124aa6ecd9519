// A benchmark that runs one registered measurement of the setup in a fresh
// process and reports its numbers as the run's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "tests/bench/bench_setup.h"

inline void ReportPowerOn(benchmark::State &state, const char *name) {
  BenchResults results;
  std::string error;
  for (auto _ : state) {
    if (!RunInFreshPowerOn(name, &results, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  for (const auto &[key, value] : results) state.counters[key] = value;
}
