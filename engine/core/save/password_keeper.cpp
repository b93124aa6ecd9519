#include "engine/core/save/password_keeper.h"

#include "engine/core/cached_values.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"

namespace {

UINTN PasswordBytesCached() {
  const VariableCacheEntry *entry = gVariableCache.Entry(setup_index::kEngineSetup);
  if (entry == nullptr || entry->Buffer == nullptr) return 0;
  constexpr UINTN kFields = 2 * kPasswordBytes;
  return entry->Size < kFields ? static_cast<UINTN>(entry->Size) : kFields;
}

}  // namespace

PasswordKeeper::PasswordKeeper() {
  kept_ = PasswordBytesCached();
  if (kept_ != 0) CopyMem(passwords_, gVariableCache.Entry(setup_index::kEngineSetup)->Buffer, kept_);
}

PasswordKeeper::~PasswordKeeper() {
  if (kept_ != 0) ReadWriteCachedValue(true, gVariableCache, setup_index::kEngineSetup, 0, kept_, passwords_);
  ZeroMem(passwords_, sizeof(passwords_));
}
