// After the setup pages are loaded: pages of the platform's own formsets
// that are reached only from another page lose their parent link, and
// pages that are never offered on their own leave the top level.
#pragma once

#include "platform/uefi/types.h"

// One page a table names: a form of a formset, under a given HII handle or
// (handle 0) under any.
struct PageAdjustmentRow {
  EFI_GUID FormSet{};
  UINT16 FormId = 0;
  UINT64 HiiHandle = 0;
};
static_assert(sizeof(PageAdjustmentRow) == 32);

// Applies both tables to the page table now in force; nothing without one.
void ApplyPageVisibilityTables();
