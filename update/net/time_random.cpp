// Mixes the clock and the monotonic count into a varying number.
#include "update/net/time_random.h"

#include "platform/services.h"

UINT32 GetTimeRandom() {
  EFI_TIME time = {};
  gRT->GetTime(&time, nullptr);
  UINT64 count = 0;
  gBS->GetNextMonotonicCount(&count);
  UINT64 x = (static_cast<UINT64>(time.Nanosecond) << 20) ^ (time.Second * 0x9E3779B97F4A7C15ULL) ^ count;
  // A 64-bit finaliser spreads every input bit over the result.
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDULL;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ULL;
  x ^= x >> 33;
  return static_cast<UINT32>(x);
}
