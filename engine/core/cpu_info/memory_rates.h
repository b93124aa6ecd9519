// The memory-clock codes of each processor kind and the data rates they
// stand for, in tenths of MT/s.
#pragma once

#include <span>

#include "platform/uefi/types.h"

namespace cpu_info {

struct MemoryRateRow {
  UINT8 Code = 0;
  UINT16 Rate = 0;
};

std::span<const MemoryRateRow> Kind1MemoryRates();
std::span<const MemoryRateRow> Kind23MemoryRates();

// The rate of the row whose code matches, with *index (may be NULL) its
// position + 1; a code in no row gives the kinds' common fallback, 13333
// at index 3.
UINT64 MemoryRateByCode(std::span<const MemoryRateRow> rows, UINT8 code, UINT8 *index);

}  // namespace cpu_info
