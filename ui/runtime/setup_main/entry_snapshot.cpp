#include "ui/runtime/setup_main/entry_snapshot.h"

#include "engine/core/cached_values.h"
#include "engine/core/setup_data.h"
#include "platform/pool.h"

VariableCache gEntryValueSnapshot;

namespace {

void CopyInto(VariableCacheEntry &target, const VariableCacheEntry *source) {
  FreePoolAndNull(target.Buffer);
  target.Size = 0;
  if (source == nullptr || source->Size == 0 || source->Buffer == nullptr) return;
  target.Buffer = static_cast<UINT8 *>(AllocateCopyPool(source->Size, source->Buffer));
  if (target.Buffer != nullptr) target.Size = source->Size;
}

// New variables of the table get their stored values.
void GrowToTable() {
  const UINT32 oldCount = gEntryValueSnapshot.Count;
  const UINT32 count = SetupVariableCount();
  if (count <= oldCount || EFI_ERROR(ResizeVariableCache(gEntryValueSnapshot, count))) return;
  for (UINT32 index = oldCount; index < count; ++index) {
    VariableCacheEntry &entry = gEntryValueSnapshot.Entries[index];
    entry.Buffer = ReadVariableByIndex(index, &entry.Size);
    if (entry.Buffer == nullptr) entry.Size = 0;
  }
}

}  // namespace

EFI_STATUS TakeEntryValueSnapshot() {
  const UINT32 count = SetupVariableCount();
  if (EFI_ERROR(ResizeVariableCache(gEntryValueSnapshot, count))) return EFI_OUT_OF_RESOURCES;
  for (UINT32 index = 0; index < count; ++index)
    CopyInto(gEntryValueSnapshot.Entries[index], gVariableCache.Entry(index));
  return EFI_SUCCESS;
}

const VariableCacheEntry *EntryValueOf(UINT32 index) {
  if (!gEntryValueSnapshot.Exists()) return nullptr;
  if (index >= gEntryValueSnapshot.Count) GrowToTable();
  const VariableCacheEntry *entry = gEntryValueSnapshot.Entry(index);
  return entry != nullptr && entry->Size != 0 ? entry : nullptr;
}

void FreeEntryValueSnapshot() { FreeVariableCache(gEntryValueSnapshot); }
