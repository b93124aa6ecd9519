// The in-memory values of every setup variable, one buffer per index of the
// setup data's variable table, so that questions read and write cached
// bytes and storage is written only on save.
#pragma once

#include "platform/uefi/types.h"

struct VariableCacheEntry {
  UINT8 *Buffer = nullptr;
  UINT64 Size = 0;  // 0: not cached, whatever the buffer
};
static_assert(sizeof(VariableCacheEntry) == 16);

struct VariableCache {
  VariableCacheEntry *Entries = nullptr;
  UINT32 Count = 0;
  bool Exists() const { return Entries != nullptr; }
};

extern VariableCache gVariableCache;
extern VariableCache gNvramSnapshot;

// True when the variable lives in UEFI variable storage rather than in the
// HII buffer store of another driver.
bool IsEfiVariableStorage(UINT32 index);

// A pool copy of the variable from its storage, or NULL with size 0.
UINT8 *ReadVariableByIndex(UINT32 index, UINT64 *size);

// Rebuilds cache from storage, filling variables that storage lacks from
// fillFrom when given.
EFI_STATUS InitVariableCache(VariableCache &cache, const VariableCache *fillFrom);
EFI_STATUS BuildVariableCache(VariableCache &cache);

// Frees every buffer and the entry array; the cache is then absent.
void FreeVariableCache(VariableCache &cache);
void FreeNvramSnapshot();
