// The values every setup variable had when setup was entered or last
// saved: what a change is measured against. It follows the variable table
// when a formset adds variables.
#pragma once

#include "engine/core/variable_cache.h"

extern VariableCache gEntryValueSnapshot;

// Copies every current value into the snapshot, replacing what it held.
// Taken at each entry of setup and after each save.
EFI_STATUS TakeEntryValueSnapshot();

// The value of variable index at the last snapshot; null when it has none.
// A variable added since is taken from storage, which holds its value
// before any change.
const VariableCacheEntry *EntryValueOf(UINT32 index);

void FreeEntryValueSnapshot();
