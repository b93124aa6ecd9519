// The in-memory values of every setup variable, one buffer per index of the
// setup data's variable table, so that questions read and write cached
// bytes and storage is written only on save. Four caches of this form
// exist: the current values, the standard and manufacturing defaults, and
// the snapshot of storage the others are copied from.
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
  VariableCacheEntry *Entry(UINT32 index) const {
    return Entries != nullptr && index < Count ? &Entries[index] : nullptr;
  }
};

extern VariableCache gVariableCache;
extern VariableCache gStdDefaultsCache;
extern VariableCache gMfgDefaultsCache;
extern VariableCache gNvramSnapshot;
extern UINT32 gNvramSnapshotCount;

// Set by SetVariableValue for every change-tracked variable.
extern UINT8 gValuesChanged;
// Variable 1 as storage held it when the default tables were loaded.
extern UINT8 *gSavedLanguageValue;
extern UINT64 gSavedLanguageValueSize;

// Indices of the variable table with a fixed meaning in the engine.
namespace setup_index {
inline constexpr UINT32 kSetup = 0;
inline constexpr UINT32 kPlatformLanguage = 1;
inline constexpr UINT32 kBootTimeout = 2;
inline constexpr UINT32 kUserDefaults = 3;
inline constexpr UINT32 kEngineSetup = 5;
inline constexpr UINT32 kBootOrder = 7;
inline constexpr UINT32 kLegacyDevOrder = 8;
inline constexpr UINT32 kBootOptionCount = 11;
inline constexpr UINT32 kBootableEntryCount = 12;
inline constexpr UINT32 kDynamicPageCount = 18;
inline constexpr UINT32 kDriverOrder = 23;
}  // namespace setup_index

// True when the variable lives in UEFI variable storage rather than in the
// HII buffer store of another driver.
bool IsEfiVariableStorage(UINT32 index);

// A pool copy of the variable from its storage, or NULL with size 0.
UINT8 *ReadVariableByIndex(UINT32 index, UINT64 *size);
// Writes the variable to its storage (unless it is never written), then
// re-reads it into the current cache. A failed write leaves the cache.
EFI_STATUS WriteVariableByIndex(UINT32 index, const void *buffer, UINT64 size);
// Re-reads one variable into the current cache, building the cache first
// when there is none.
void RefreshCachedVariable(UINT32 index);

// Rebuilds cache from storage, filling variables that storage lacks from
// fillFrom when given.
EFI_STATUS InitVariableCache(VariableCache &cache, const VariableCache *fillFrom);
EFI_STATUS BuildVariableCache(VariableCache &cache);
// Gives the cache count entries, keeping the existing ones; new ones are
// empty. Fails without change when memory runs out.
EFI_STATUS ResizeVariableCache(VariableCache &cache, UINT32 count);

// Frees every buffer and the entry array; the cache is then absent.
void FreeVariableCache(VariableCache &cache);
void FreeNvramSnapshot();
