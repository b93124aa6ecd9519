#include "engine/core/password_value.h"

#include "engine/core/cached_values.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/hook_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/pool.h"

CHAR16 *CopyAndEncodePassword(CHAR16 *password, UINTN size) {
  if (password == nullptr || password[0] == 0) return password;
  auto *copy = static_cast<CHAR16 *>(AllocateZeroPool(size));
  if (copy == nullptr) return nullptr;
  // The caller's buffer is at least size bytes: the stored password's size.
  CopyMem(copy, password, size);
  HookEncodePassword(copy, size);
  return copy;
}

UINT8 *ReadEngineSetupVariable(UINT64 *size) {
  if (size == nullptr) return nullptr;
  if (SetupVariableCount() > setup_index::kEngineSetup) {
    UINT64 cachedSize = 0;
    UINT8 *cached = CopyCachedVariable(setup_index::kEngineSetup, &cachedSize);
    if (cached != nullptr && cachedSize == kEngineSetupVariableSize) {
      *size = cachedSize;
      return cached;
    }
    if (cached != nullptr) FreePool(cached);
  }
  *size = 0;
  return ReadVariableByIndex(setup_index::kEngineSetup, size);
}
