// The unit of the screen measurements: one copy of a whole 1024 x 768
// frame of 32-bit pixels, as one memcpy between two buffers already in use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kFramePixels = 1024 * 768;

void FrameCopy(benchmark::State &state) {
  std::vector<uint32_t> from(kFramePixels, 0x00203040);
  std::vector<uint32_t> to(kFramePixels, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFramePixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(to.data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFramePixels * sizeof(uint32_t)));
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
