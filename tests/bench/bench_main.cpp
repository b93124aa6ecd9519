// The measurements of `make bench`; with --power-on <name>, one measurement
// of the setup in this process, its numbers printed for the parent.
#include <benchmark/benchmark.h>

#include <cstring>

#include "tests/bench/bench_setup.h"

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], kPowerOnOption) == 0) return RunPowerOnMeasurement(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
