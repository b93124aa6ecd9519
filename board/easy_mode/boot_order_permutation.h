// The easy mode's boot list shows only some entries of the cached boot
// order (no hidden options, no disabled markers, no numbers without an
// option). Dragging reorders those entries among the places they hold;
// every other entry keeps its place, so nothing is lost or doubled.
#pragma once

#include <span>

#include "platform/uefi/types.h"

// The entry of the order that a button of the list stands for.
struct ListedBootEntry {
  UINT16 OptionNumber = 0;
  UINT16 Position = 0;  // in the cached order
};

// Writes the numbers of listed in the order given into the positions the
// listed entries hold in order (taken in rising position). False, with
// order untouched, when listed names a position twice, a position outside
// order, or a number that is not at one of the listed positions.
bool PermuteListedEntries(std::span<UINT16> order, std::span<const ListedBootEntry> listed);
