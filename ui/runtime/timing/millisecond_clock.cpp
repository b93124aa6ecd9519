#include "ui/runtime/timing/millisecond_clock.h"

#include <bit>

#include "platform/hardware.h"
#include "platform/services.h"

UINT64 gTscTicksPerSecond = 0;

namespace {

constexpr UINTN kMeasureMicroseconds = 1000;
constexpr UINT64 kMeasuresPerSecond = 1000;
constexpr UINT64 kMillisecondsPerSecond = 1000;
// Keeps the remainder times 1000 within 64 bits.
constexpr int kRemainderBits = 33;

}  // namespace

UINT64 GetTscTicksPerSecond() {
  if (gTscTicksPerSecond == 0) {
    const UINT64 first = ReadTimeStampCounter();
    gBS->Stall(kMeasureMicroseconds);
    const UINT64 second = ReadTimeStampCounter();
    gTscTicksPerSecond = (second - first) * kMeasuresPerSecond;
  }
  return gTscTicksPerSecond;
}

UINT64 TscToMilliseconds(UINT64 ticks) {
  const UINT64 rate = GetTscTicksPerSecond();
  // A counter that did not move while measuring gives no clock at all.
  if (rate == 0) return 0;
  const UINT64 seconds = ticks / rate;
  const UINT64 remainder = ticks % rate;
  const int highestBit = remainder == 0 ? -1 : 63 - std::countl_zero(remainder);
  const int shift = highestBit > kRemainderBits ? highestBit - kRemainderBits : 0;
  return seconds * kMillisecondsPerSecond + ((remainder >> shift) * kMillisecondsPerSecond) / (rate >> shift);
}

UINT64 CurrentMilliseconds() { return TscToMilliseconds(ReadTimeStampCounter()); }
