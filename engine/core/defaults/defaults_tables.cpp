#include "engine/core/defaults/defaults_tables.h"

#include "engine/core/defaults/default_legacy_order.h"
#include "engine/core/hook_table.h"
#include "engine/core/setup_data.h"
#include "engine/core/util/variables.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

// The two password fields at the start of the engine's own variable, which
// defaults never change.
constexpr UINTN kPasswordFieldsSize = 80;

struct DefaultOrder {
  const CHAR16 *Name;
  EFI_GUID Guid;
  UINT32 Index;
};
constexpr DefaultOrder kDefaultOrders[] = {
    {u"DefaultBootOrder",
     {0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}},
     setup_index::kBootOrder},
    {u"DefaultDriverOrder",
     {0xDE788BED, 0xB6E2, 0x4290, {0xBD, 0xC8, 0x2A, 0xBB, 0x65, 0xD6, 0x21, 0x78}},
     setup_index::kDriverOrder},
};
constexpr UINT32 kOrderIndices[] = {setup_index::kBootOrder, setup_index::kLegacyDevOrder, setup_index::kDriverOrder};

void EmptyEntry(VariableCacheEntry *entry) {
  if (entry == nullptr) return;
  FreePoolAndNull(entry->Buffer);
  entry->Size = 0;
}

bool AllocateCache(VariableCache &cache, UINT32 count) {
  FreeVariableCache(cache);
  cache.Entries = static_cast<VariableCacheEntry *>(AllocateZeroPool(sizeof(VariableCacheEntry) * UINTN{count}));
  cache.Count = cache.Entries != nullptr ? count : 0;
  return cache.Entries != nullptr;
}

void NameOf(const VariableInfo &info, CHAR16 (&name)[sizeof(VariableInfo::Name) / sizeof(CHAR16) + 1]) {
  CopyMem(name, info.Name, sizeof(info.Name));
  name[sizeof(info.Name) / sizeof(CHAR16)] = 0;
}

void ApplyStore(const CHAR16 *storeName, VariableCache &cache) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> data(static_cast<UINT8 *>(ReadVariableAlloc(storeName, &kDefaultsStoreGuid, &attributes, &size)));
  if (!data || size == 0) return;
  NvarStoreInfo store;
  store.Base = data.get();
  store.Size = size;
  InitNvarStoreInfo(store, 0);
  if (store.Empty) return;
  for (UINT32 index = 0; index < cache.Count; ++index) CopyNvarDefault(index, store, cache.Entries[index]);
}

}  // namespace

void CopyNvarDefault(UINT32 index, const NvarStoreInfo &store, VariableCacheEntry &entry) {
  const VariableInfo *info = SetupVariableInfo(index);
  if (info == nullptr) return;
  CHAR16 name[sizeof(VariableInfo::Name) / sizeof(CHAR16) + 1];
  NameOf(*info, name);
  const EFI_GUID guid = info->VendorGuid;
  UINTN size = 0;
  if (FindNvarVariable(name, &guid, nullptr, &size, nullptr, store) != EFI_BUFFER_TOO_SMALL || size == 0) return;
  PoolPtr<UINT8> found(static_cast<UINT8 *>(AllocateZeroPool(size)));
  if (!found || EFI_ERROR(FindNvarVariable(name, &guid, nullptr, &size, found.get(), store))) return;

  if (index == setup_index::kEngineSetup && size > kPasswordFieldsSize && entry.Size > kPasswordFieldsSize &&
      entry.Buffer != nullptr)
    CopyMem(found.get(), entry.Buffer, kPasswordFieldsSize);
  if (entry.Size < size) {
    FreePool(entry.Buffer);
    entry.Buffer = found.release();
    entry.Size = size;
  } else {
    CopyMem(entry.Buffer, found.get(), size);
  }
}

EFI_STATUS LoadNvarDefaults() {
  const UINT32 count = SetupVariableCount();
  if (!AllocateCache(gStdDefaultsCache, count) || !AllocateCache(gMfgDefaultsCache, count)) {
    FreeVariableCache(gStdDefaultsCache);
    FreeVariableCache(gMfgDefaultsCache);
    return EFI_OUT_OF_RESOURCES;
  }
  for (UINT32 index = 0; index < count; ++index) {
    VariableCacheEntry &standard = gStdDefaultsCache.Entries[index];
    standard.Buffer = ReadVariableByIndex(index, &standard.Size);
    if (standard.Size == 0) continue;
    if (standard.Buffer == nullptr) standard.Buffer = static_cast<UINT8 *>(AllocateZeroPool(standard.Size));
    if (standard.Buffer == nullptr) {
      standard.Size = 0;
      continue;
    }
    VariableCacheEntry &manufacturing = gMfgDefaultsCache.Entries[index];
    manufacturing.Buffer = static_cast<UINT8 *>(AllocateCopyPool(standard.Size, standard.Buffer));
    if (manufacturing.Buffer != nullptr) manufacturing.Size = standard.Size;
  }
  ApplyStore(kStdDefaultsName, gStdDefaultsCache);
  ApplyStore(kMfgDefaultsName, gMfgDefaultsCache);
  return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultsTables() {
  const EFI_STATUS status = LoadNvarDefaults();
  for (UINT32 index : kOrderIndices) {
    EmptyEntry(gStdDefaultsCache.Entry(index));
    EmptyEntry(gMfgDefaultsCache.Entry(index));
  }

  FreePoolAndNull(gSavedLanguageValue);
  gSavedLanguageValue = ReadVariableByIndex(setup_index::kPlatformLanguage, &gSavedLanguageValueSize);

  for (const DefaultOrder &order : kDefaultOrders) {
    VariableCacheEntry *entry = gStdDefaultsCache.Entry(order.Index);
    if (entry == nullptr) continue;
    UINT32 attributes = 0;
    UINTN size = 0;
    auto *value = static_cast<UINT8 *>(ReadVariableAlloc(order.Name, &order.Guid, &attributes, &size));
    if (value == nullptr) continue;
    if (size == 0) {
      FreePool(value);
      continue;
    }
    entry->Buffer = value;
    entry->Size = size;
  }
  // The default legacy order follows the groups the current one has.
  if (VariableCacheEntry *entry = gStdDefaultsCache.Entry(setup_index::kLegacyDevOrder)) {
    UINT32 attributes = 0;
    UINTN size = 0;
    PoolPtr<UINT8> value(static_cast<UINT8 *>(
        ReadVariableAlloc(u"DefaultLegacyDevOrder", &kDefaultLegacyDevOrderGuid, &attributes, &size)));
    if (value && size != 0) {
      entry->Buffer = ReorderDefaultLegacyDevOrder(value.get(), size);
      entry->Size = entry->Buffer != nullptr ? size : 0;
    }
  }
  HookAfterLoadDefaultsTables();
  return status;
}
