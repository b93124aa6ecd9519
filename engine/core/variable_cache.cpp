#include "engine/core/variable_cache.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/order_entries.h"
#include "engine/core/order_markers.h"
#include "engine/core/post_state.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/variables.h"
#include "engine/forms/config_routing.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

VariableCache gVariableCache;
VariableCache gStdDefaultsCache;
VariableCache gMfgDefaultsCache;
VariableCache gNvramSnapshot;
UINT32 gNvramSnapshotCount = 0;
UINT8 gValuesChanged = 0;
UINT8 *gSavedLanguageValue = nullptr;
UINT64 gSavedLanguageValueSize = 0;

namespace {

constexpr UINT32 kDefaultAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINTN kDynamicPageCountSize = 2;

struct IndexRange {
  UINT32 First;
  UINT32 Last;
};
constexpr IndexRange kEfiVariableIndices[] = {{1, 15}, {22, 25}, {47, 54}};

bool AllocateEntries(VariableCache &cache, UINT32 count) {
  cache.Entries = static_cast<VariableCacheEntry *>(AllocateZeroPool(sizeof(VariableCacheEntry) * UINTN{count}));
  cache.Count = cache.Entries != nullptr ? count : 0;
  return cache.Entries != nullptr;
}

bool ReadSnapshot() {
  FreeNvramSnapshot();
  const UINT32 count = SetupVariableCount();
  if (!AllocateEntries(gNvramSnapshot, count)) return false;
  for (UINT32 index = 0; index < count; ++index) {
    VariableCacheEntry &entry = gNvramSnapshot.Entries[index];
    entry.Buffer = ReadVariableByIndex(index, &entry.Size);
    if (entry.Size != 0 && entry.Buffer == nullptr) {
      entry.Buffer = static_cast<UINT8 *>(AllocateZeroPool(entry.Size));
      if (entry.Buffer == nullptr) return false;
    }
  }
  gNvramSnapshotCount = count;
  return true;
}

// The value being edited (or, before there is one, the standard default)
// of the dynamic page count, which the snapshot takes over.
const VariableCacheEntry *DynamicPageCountSource() {
  const VariableCache &source = gVariableCache.Exists() ? gVariableCache : gStdDefaultsCache;
  const VariableCacheEntry *entry = source.Entry(setup_index::kDynamicPageCount);
  return entry != nullptr && entry->Buffer != nullptr && entry->Size >= kDynamicPageCountSize ? entry : nullptr;
}

bool SnapshotIsStale() {
  return !gNvramSnapshot.Exists() || gNvramSnapshotCount != SetupVariableCount() ||
         !PostStateAtLeast(PostState::GraphicalSetup);
}

}  // namespace

bool IsEfiVariableStorage(UINT32 index) {
  const VariableInfo *info = SetupVariableInfo(index);
  if (info != nullptr && (info->Flags & variable_flags::kEfiVariable) != 0) return true;
  for (const IndexRange &range : kEfiVariableIndices)
    if (index >= range.First && index <= range.Last) return true;
  return false;
}

UINT8 *ReadVariableByIndex(UINT32 index, UINT64 *size) {
  *size = 0;
  VariableInfo *info = SetupVariableInfo(index);
  if (info == nullptr) return nullptr;

  if ((info->Flags & variable_flags::kCacheOnly) != 0) {
    if (!gVariableCache.Exists() || index >= gVariableCache.Count) return nullptr;
    const VariableCacheEntry &entry = gVariableCache.Entries[index];
    if (entry.Size == 0 || entry.Buffer == nullptr) return nullptr;
    auto *copy = static_cast<UINT8 *>(AllocateCopyPool(entry.Size, entry.Buffer));
    if (copy != nullptr) *size = entry.Size;
    return copy;
  }

  if (!IsEfiVariableStorage(index)) {
    UINT8 *store = nullptr;
    if (info->Size == 0 || EFI_ERROR(ReadBufferStorage(index, &store, 0, info->Size))) return nullptr;
    *size = info->Size;
    return store;
  }

  if (info->Attributes == 0) info->Attributes = kDefaultAttributes;
  CHAR16 name[sizeof(info->Name) / sizeof(CHAR16) + 1] = {};
  CopyMem(name, info->Name, sizeof(info->Name));
  const EFI_GUID guid = info->VendorGuid;
  UINT32 attributes = 0;
  UINTN dataSize = 0;
  auto *data = static_cast<UINT8 *>(ReadVariableAlloc(name, &guid, &attributes, &dataSize));
  if (data == nullptr) return nullptr;
  info->Attributes = attributes;
  *size = dataSize;
  return data;
}

EFI_STATUS BuildVariableCache(VariableCache &cache) {
  if (SnapshotIsStale() && !ReadSnapshot()) {
    FreeNvramSnapshot();
    return EFI_OUT_OF_RESOURCES;
  }
  if (!AllocateEntries(cache, gNvramSnapshot.Count)) return EFI_OUT_OF_RESOURCES;
  for (UINT32 index = 0; index < cache.Count; ++index) {
    VariableCacheEntry &source = gNvramSnapshot.Entries[index];
    if (source.Size == 0) continue;
    VariableCacheEntry &entry = cache.Entries[index];
    entry.Buffer = static_cast<UINT8 *>(AllocateZeroPool(source.Size));
    if (entry.Buffer == nullptr) {
      FreeVariableCache(cache);
      return EFI_OUT_OF_RESOURCES;
    }
    if (source.Buffer != nullptr) {
      // The page count of dynamic pages follows the value being edited, not storage.
      const VariableCacheEntry *pageCount = DynamicPageCountSource();
      if (index == setup_index::kDynamicPageCount && pageCount != nullptr && pageCount != &entry &&
          source.Size >= kDynamicPageCountSize)
        CopyMem(source.Buffer, pageCount->Buffer, kDynamicPageCountSize);
      CopyMem(entry.Buffer, source.Buffer, source.Size);
    }
    entry.Size = source.Size;
  }
  return EFI_SUCCESS;
}

EFI_STATUS InitVariableCache(VariableCache &cache, const VariableCache *fillFrom) {
  if (cache.Exists()) {
    FreeNvramSnapshot();
    FreeVariableCache(cache);
  }
  if (SetupVariableCount() == 0) return EFI_NOT_READY;
  EFI_STATUS status = BuildVariableCache(cache);
  if (EFI_ERROR(status)) return status;

  status = EFI_SUCCESS;
  if (fillFrom != nullptr && fillFrom->Exists()) {
    for (UINT32 index = 0; index < cache.Count && index < fillFrom->Count; ++index) {
      VariableCacheEntry &entry = cache.Entries[index];
      const VariableCacheEntry &fill = fillFrom->Entries[index];
      if (entry.Size != 0 || fill.Size == 0 || fill.Buffer == nullptr) continue;
      entry.Buffer = static_cast<UINT8 *>(AllocateCopyPool(fill.Size, fill.Buffer));
      if (entry.Buffer == nullptr) {
        status = EFI_OUT_OF_RESOURCES;
        continue;
      }
      entry.Size = fill.Size;
    }
  }
  // The orders are marked once the option lists exist.
  if (VariableCacheEntry *order = cache.Entry(setup_index::kBootOrder); order != nullptr && gBootOptions != nullptr)
    MarkDisabledOrderEntries(*order, gDisabledBootMarker, BootOptionState);
  if (VariableCacheEntry *order = cache.Entry(setup_index::kDriverOrder); order != nullptr && gDriverOptions != nullptr)
    MarkDisabledOrderEntries(*order, gDisabledDriverMarker, DriverOptionState);
  if (VariableCacheEntry *order = cache.Entry(setup_index::kLegacyDevOrder))
    MarkDisabledLegacyEntries(*order, gDisabledBootMarker);
  return status;
}

void FreeVariableCache(VariableCache &cache) {
  if (cache.Entries != nullptr)
    for (UINT32 index = 0; index < cache.Count; ++index) FreePoolAndNull(cache.Entries[index].Buffer);
  FreePoolAndNull(cache.Entries);
  cache.Count = 0;
}

void FreeNvramSnapshot() {
  FreeVariableCache(gNvramSnapshot);
  gNvramSnapshotCount = 0;
}

EFI_STATUS ResizeVariableCache(VariableCache &cache, UINT32 count) {
  if (count <= cache.Count && cache.Exists()) return EFI_SUCCESS;
  auto *entries = static_cast<VariableCacheEntry *>(AllocateZeroPool(sizeof(VariableCacheEntry) * UINTN{count}));
  if (entries == nullptr) return EFI_OUT_OF_RESOURCES;
  if (cache.Entries != nullptr) CopyMem(entries, cache.Entries, sizeof(VariableCacheEntry) * UINTN{cache.Count});
  FreePool(cache.Entries);
  cache.Entries = entries;
  cache.Count = count;
  return EFI_SUCCESS;
}

EFI_STATUS WriteVariableByIndex(UINT32 index, const void *buffer, UINT64 size) {
  VariableInfo *info = SetupVariableInfo(index);
  if (buffer == nullptr || info == nullptr) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = EFI_SUCCESS;
  if ((info->Flags & variable_flags::kNeverWritten) == 0) {
    if (IsEfiVariableStorage(index)) {
      CHAR16 name[sizeof(info->Name) / sizeof(CHAR16) + 1] = {};
      CopyMem(name, info->Name, sizeof(info->Name));
      EFI_GUID guid = info->VendorGuid;
      if (info->Attributes == 0) info->Attributes = kDefaultAttributes;
      status = gRT->SetVariable(name, &guid, info->Attributes, size, const_cast<void *>(buffer));
    } else {
      status = WriteBufferStorage(index, static_cast<const UINT8 *>(buffer), size);
    }
    if (EFI_ERROR(status)) return status;
  }
  RefreshCachedVariable(index);
  return status;
}

void RefreshCachedVariable(UINT32 index) {
  if (!gVariableCache.Exists() && EFI_ERROR(InitVariableCache(gVariableCache, nullptr))) return;
  VariableCacheEntry *entry = gVariableCache.Entry(index);
  if (entry == nullptr) return;
  UINT64 size = 0;
  UINT8 *value = ReadVariableByIndex(index, &size);
  if (value == nullptr) return;
  FreePool(entry->Buffer);
  entry->Buffer = value;
  entry->Size = size;
}
