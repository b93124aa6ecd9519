#include "engine/core/password_value.h"

#include "engine/core/cached_values.h"
#include "engine/core/engine_setup_variable.h"
#include "engine/core/hook_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/questions/question_accessors.h"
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

bool IsPasswordControlSet(const ControlInfo &control) {
  const UINT64 maximum = GetQuestionMaximum(QuestionOf(control));
  if (maximum == 0) return false;
  // One spare character keeps the value terminated whatever the store holds.
  const UINTN bytes = (maximum + 1) * sizeof(CHAR16);
  auto value = PoolPtr<CHAR16>::AllocateZero(bytes);
  if (!value) return false;
  const bool set = !EFI_ERROR(GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control),
                                               maximum * sizeof(CHAR16), value.get(), FALSE)) &&
                   value[0] != 0;
  ZeroMem(value.get(), bytes);
  return set;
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
