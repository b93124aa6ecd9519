/*
 * Steps through the choosable modes in either direction and wraps at both ends.
 */
#include "board/easy_mode/performance_selector.h"

namespace {

// The last mode is never chosen here.
UINT8 ChoosableModes(UINT8 count) { return count > 0 ? static_cast<UINT8>(count - 1) : 0; }

}  // namespace

std::optional<UINT8> NextPerformanceMode(UINT8 current, UINT8 count) {
  const UINT8 choosable = ChoosableModes(count);
  if (choosable < 2) return std::nullopt;
  // With count 5, modes 0 to 3 are choosable: 3 wraps to 0, and mode 4 also goes to 0.
  return static_cast<UINT8>(current >= choosable ? 0 : (current + 1) % choosable);
}

std::optional<UINT8> PreviousPerformanceMode(UINT8 current, UINT8 count) {
  const UINT8 choosable = ChoosableModes(count);
  if (choosable < 2) return std::nullopt;
  return static_cast<UINT8>(current == 0 || current > choosable ? choosable - 1 : current - 1);
}
