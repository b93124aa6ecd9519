// A page and every page its links reach, each once: the list of pages
// already visited during one browser action, and the two actions done on
// such a tree, writing its questions' current values to their storage and
// reading them back from it.
#pragma once

#include "platform/uefi/types.h"

bool IsPageVisited(UINT32 pageIndex);
// Nothing happens when the list cannot grow.
void MarkPageVisited(UINT32 pageIndex);
void ClearVisitedPages();

// For every question of the tree, its current bytes over the stored
// variable, which is written back (grown to hold them when storage had it
// shorter or not at all) unless it is never written. The boot, legacy and
// driver orders hold markers in the current values, never in storage: they
// are converted and written as the save of the whole setup writes them,
// once per action.
EFI_STATUS SavePageTreeToNvram(UINT32 pageIndex);
// For every question of the tree, its stored bytes (as many as storage
// holds) into the current values; the orders are read back with their
// disabled entries marked as the current values keep them.
EFI_STATUS ReloadPageTreeFromNvram(UINT32 pageIndex);
