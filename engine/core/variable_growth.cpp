#include "engine/core/variable_growth.h"

#include "engine/core/cached_values.h"
#include "engine/core/graphical_setup.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "platform/pool.h"

void (*gBuildNewFormPages)(UINT32 firstPage, UINT32 endPage) = nullptr;

namespace {

// The language and the orders take their defaults elsewhere.
bool TakesControlDefaults(UINT32 index) {
  return index != setup_index::kPlatformLanguage && index != setup_index::kBootOrder &&
         index != setup_index::kLegacyDevOrder;
}

void CopyEntry(VariableCacheEntry &target, const VariableCacheEntry &source) {
  FreePoolAndNull(target.Buffer);
  target.Size = 0;
  if (source.Size == 0 || source.Buffer == nullptr) return;
  target.Buffer = static_cast<UINT8 *>(AllocateCopyPool(source.Size, source.Buffer));
  if (target.Buffer != nullptr) target.Size = source.Size;
}

}  // namespace

EFI_STATUS GrowVariableCaches(UINT32 oldCount) {
  const UINT32 count = SetupVariableCount();
  if (count <= oldCount) return EFI_SUCCESS;
  for (VariableCache *cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
    const EFI_STATUS status = ResizeVariableCache(*cache, count);
    if (EFI_ERROR(status)) return status;
  }
  for (UINT32 index = oldCount; index < count; ++index) {
    VariableCacheEntry &current = gVariableCache.Entries[index];
    FreePoolAndNull(current.Buffer);
    current.Buffer = ReadVariableByIndex(index, &current.Size);
    if (current.Size != 0 && current.Buffer == nullptr) {
      current.Buffer = static_cast<UINT8 *>(AllocateZeroPool(current.Size));
      if (current.Buffer == nullptr) current.Size = 0;
    }
    CopyEntry(gStdDefaultsCache.Entries[index], current);
    CopyEntry(gMfgDefaultsCache.Entries[index], current);
  }
  return EFI_SUCCESS;
}

void ReadClaimedStores(UINT32 oldCount) {
  for (UINT32 index = 0; index < oldCount; ++index) {
    const VariableInfo *info = SetupVariableInfo(index);
    VariableCacheEntry *current = gVariableCache.Entry(index);
    if (info == nullptr || current == nullptr || current->Size != 0 || info->HiiHandle == 0 ||
        (info->Flags & variable_flags::kPrivateValue) != 0 || IsEfiVariableStorage(index))
      continue;
    FreePoolAndNull(current->Buffer);
    current->Buffer = ReadVariableByIndex(index, &current->Size);
    if (current->Buffer == nullptr) {
      current->Size = 0;
      continue;
    }
    for (VariableCache *defaults : {&gStdDefaultsCache, &gMfgDefaultsCache}) {
      VariableCacheEntry *entry = defaults->Entry(index);
      if (entry != nullptr && entry->Size == 0) CopyEntry(*entry, *current);
    }
  }
}

void ApplyPageControlDefaults(std::span<const ControlDefault> controls, UINT32 oldCount) {
  const UINT32 count = SetupVariableCount();
  // Decided before any default is written: the first control's write would
  // make a missing variable look stored to the next control.
  PoolPtr<bool> unstored;
  if (count > oldCount) {
    unstored.reset(static_cast<bool *>(AllocateZeroPool(count - oldCount)));
    if (unstored)
      for (UINT32 index = oldCount; index < count; ++index) {
        const VariableCacheEntry *entry = gVariableCache.Entry(index);
        unstored.get()[index - oldCount] = entry == nullptr || entry->Size == 0;
      }
  }
  for (const ControlDefault &control : controls) {
    if (!TakesControlDefaults(control.VariableIndex) || control.Width == 0 || control.Manufacturing == nullptr ||
        control.Standard == nullptr)
      continue;
    auto *manufacturing = const_cast<UINT8 *>(control.Manufacturing);
    auto *standard = const_cast<UINT8 *>(control.Standard);
    ReadWriteCachedValue(true, gMfgDefaultsCache, control.VariableIndex, control.Offset, control.Width, manufacturing);
    ReadWriteCachedValue(true, gStdDefaultsCache, control.VariableIndex, control.Offset, control.Width, standard);
    const bool isNew = control.VariableIndex >= oldCount && control.VariableIndex < count;
    if (isNew && unstored && unstored.get()[control.VariableIndex - oldCount])
      ReadWriteCachedValue(true, gVariableCache, control.VariableIndex, control.Offset, control.Width, standard);
  }
}
