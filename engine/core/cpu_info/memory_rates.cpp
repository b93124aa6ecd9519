#include "engine/core/cpu_info/memory_rates.h"

namespace cpu_info {
namespace {

constexpr MemoryRateRow kKind1Rates[] = {
    {6, 8000}, {10, 10666}, {14, 13333}, {18, 16000}, {22, 18666}, {26, 21333}, {31, 24000},
};

// Codes 41 to 61 rise in steps of 666, 667 and 667 from 27333.
constexpr MemoryRateRow kKind23Rates[] = {
    {20, 13333}, {24, 16000}, {28, 18666}, {32, 21333}, {36, 24000}, {40, 26666}, {41, 27333}, {42, 28000},
    {43, 28666}, {44, 29333}, {45, 30000}, {46, 30666}, {47, 31333}, {48, 32000}, {49, 32666}, {50, 33333},
    {51, 34000}, {52, 34666}, {53, 35333}, {54, 36000}, {55, 36666}, {56, 37333}, {57, 38000}, {58, 38666},
    {59, 39333}, {60, 40000}, {61, 40666}, {62, 41333}, {63, 42000},
};
static_assert(sizeof(kKind23Rates) / sizeof(kKind23Rates[0]) == 29);

constexpr UINT64 kFallbackRate = 13333;
constexpr UINT8 kFallbackIndex = 3;

}  // namespace

std::span<const MemoryRateRow> Kind1MemoryRates() { return kKind1Rates; }
std::span<const MemoryRateRow> Kind23MemoryRates() { return kKind23Rates; }

UINT64 MemoryRateByCode(std::span<const MemoryRateRow> rows, UINT8 code, UINT8 *index) {
  for (UINTN i = 0; i < rows.size(); ++i) {
    if (rows[i].Code != code) continue;
    if (index != nullptr) *index = static_cast<UINT8>(i + 1);
    return rows[i].Rate;
  }
  if (index != nullptr) *index = kFallbackIndex;
  return kFallbackRate;
}

}  // namespace cpu_info
