#include "engine/core/variable_cache.h"

#include "engine/core/post_state.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/variables.h"
#include "platform/memory.h"
#include "platform/pool.h"

VariableCache gVariableCache;
VariableCache gNvramSnapshot;

namespace {

constexpr UINT32 kDefaultAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kDynamicPageCountIndex = 18;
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
  return true;
}

bool SnapshotIsStale() {
  return !gNvramSnapshot.Exists() || gNvramSnapshot.Count != SetupVariableCount() ||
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

  // HII buffer stores of other drivers are not read here: their entries stay
  // uncached until the store is read through config routing.
  if (!IsEfiVariableStorage(index)) return nullptr;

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
      if (index == kDynamicPageCountIndex && gVariableCache.Exists() && &cache != &gVariableCache &&
          index < gVariableCache.Count && gVariableCache.Entries[index].Size >= kDynamicPageCountSize &&
          source.Size >= kDynamicPageCountSize)
        CopyMem(source.Buffer, gVariableCache.Entries[index].Buffer, kDynamicPageCountSize);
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
  return status;
}

void FreeVariableCache(VariableCache &cache) {
  if (cache.Entries != nullptr)
    for (UINT32 index = 0; index < cache.Count; ++index) FreePoolAndNull(cache.Entries[index].Buffer);
  FreePoolAndNull(cache.Entries);
  cache.Count = 0;
}

void FreeNvramSnapshot() { FreeVariableCache(gNvramSnapshot); }
