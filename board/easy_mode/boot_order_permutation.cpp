/*
 * Checks all listed entries before the first write, then fills their sorted positions with the
 * listed numbers.
 */
#include "board/easy_mode/boot_order_permutation.h"

#include <algorithm>
#include <vector>

bool PermuteListedEntries(std::span<UINT16> order, std::span<const ListedBootEntry> listed) {
  std::vector<UINT16> positions;
  positions.reserve(listed.size());
  for (const ListedBootEntry &entry : listed) {
    if (entry.Position >= order.size() || order[entry.Position] != entry.OptionNumber) return false;
    positions.push_back(entry.Position);
  }
  std::sort(positions.begin(), positions.end());
  if (std::adjacent_find(positions.begin(), positions.end()) != positions.end()) return false;
  // Example: order 5, 7, 9 with 9 listed before 5 becomes 9, 7, 5.
  for (UINTN i = 0; i < listed.size(); ++i) order[positions[i]] = listed[i].OptionNumber;
  return true;
}
