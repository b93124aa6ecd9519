#include "engine/core/ensure_setup_variables.h"

#include "engine/core/defaults/defaults_tables.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

// Without the quiet-boot byte: a variable of an older layout.
constexpr UINT64 kShortEngineSetupSize = kQuietBootOffset;

void ReplaceFromStorage(VariableCache &cache, UINT32 index) {
  VariableCacheEntry *entry = cache.Entry(index);
  if (entry == nullptr) return;
  UINT64 size = 0;
  UINT8 *value = ReadVariableByIndex(index, &size);
  FreePool(entry->Buffer);
  entry->Buffer = value;
  entry->Size = value != nullptr ? size : 0;
}

// A short engine variable gets its missing bytes as zeros, after the value
// the current cache holds.
void LengthenEngineSetup() {
  UINT64 storedSize = 0;
  PoolPtr<UINT8> stored(ReadVariableByIndex(setup_index::kEngineSetup, &storedSize));
  if (storedSize > kShortEngineSetupSize) return;
  PoolPtr<UINT8> full(static_cast<UINT8 *>(AllocateZeroPool(kEngineSetupVariableSize)));
  if (!full) return;
  if (const VariableCacheEntry *cached = gVariableCache.Entry(setup_index::kEngineSetup);
      cached != nullptr && cached->Buffer != nullptr)
    CopyMem(full.get(), cached->Buffer,
            cached->Size < kEngineSetupVariableSize ? cached->Size : kEngineSetupVariableSize);
  if (EFI_ERROR(WriteVariableByIndex(setup_index::kEngineSetup, full.get(), kEngineSetupVariableSize))) return;
  ReplaceFromStorage(gStdDefaultsCache, setup_index::kEngineSetup);
  ReplaceFromStorage(gMfgDefaultsCache, setup_index::kEngineSetup);
}

}  // namespace

EFI_STATUS EnsureSetupVariables() {
  EFI_STATUS status = LoadDefaultsTables();
  const EFI_STATUS built = InitVariableCache(gVariableCache, &gStdDefaultsCache);
  if (!EFI_ERROR(status)) status = built;
  if (!EFI_ERROR(built)) LengthenEngineSetup();
  FreeNvramSnapshot();
  return status;
}
