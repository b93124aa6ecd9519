#include "engine/core/boot/option_variables.h"

#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/services.h"

namespace {

VariableCacheEntry *CacheEntry(SetupVariableIndex index) {
  const auto i = static_cast<UINT32>(index);
  if (!gVariableCache.Exists() || i >= gVariableCache.Count) return nullptr;
  return &gVariableCache.Entries[i];
}

bool IsHiddenNumber(UINT16 number, const BootOption *records, UINTN count) {
  for (UINTN i = 0; i < count; ++i)
    if (records[i].Number == number) return records[i].IsHidden();
  return false;
}

}  // namespace

bool OrderView::Contains(UINT16 number) const {
  for (UINTN i = 0; i < Count(); ++i)
    if (At(i) == number) return true;
  return false;
}

OrderView ReadOrderVariable(const CHAR16 *name) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value) return {};
  return OrderView(static_cast<PoolPtr<UINT8> &&>(value), size);
}

std::span<const UINT8> CachedBytes(SetupVariableIndex index) {
  const VariableCacheEntry *entry = CacheEntry(index);
  if (entry == nullptr || entry->Buffer == nullptr) return {};
  return {entry->Buffer, static_cast<UINTN>(entry->Size)};
}

void RefreshCacheEntry(SetupVariableIndex index) {
  VariableCacheEntry *entry = CacheEntry(index);
  if (entry == nullptr) return;
  FreePoolAndNull(entry->Buffer);
  entry->Size = 0;
  entry->Buffer = ReadVariableByIndex(static_cast<UINT32>(index), &entry->Size);
  if (entry->Buffer == nullptr) entry->Size = 0;
}

void SetCachedCount(SetupVariableIndex index, UINT16 value) {
  VariableCacheEntry *entry = CacheEntry(index);
  if (entry == nullptr) return;
  if (entry->Buffer == nullptr || entry->Size < sizeof(value)) {
    auto *buffer = static_cast<UINT8 *>(AllocateZeroPool(sizeof(value)));
    if (buffer == nullptr) return;
    FreePoolAndNull(entry->Buffer);
    entry->Buffer = buffer;
    entry->Size = sizeof(value);
  }
  CopyMem(entry->Buffer, &value, sizeof(value));
}

void MoveHiddenLast(UINT16 *order, UINTN entries, const BootOption *records, UINTN count) {
  for (UINTN i = 0; i + 1 < entries; ++i) {
    if (!IsHiddenNumber(order[i], records, count)) continue;
    for (UINTN j = i + 1; j < entries; ++j) {
      if (IsHiddenNumber(order[j], records, count)) continue;
      const UINT16 swap = order[i];
      order[i] = order[j];
      order[j] = swap;
      break;
    }
  }
}

void RemoveFromCachedOrder(SetupVariableIndex index, UINT16 number, const BootOption *records, UINTN count) {
  VariableCacheEntry *entry = CacheEntry(index);
  if (entry == nullptr || entry->Buffer == nullptr) return;
  const UINTN entries = static_cast<UINTN>(entry->Size) / sizeof(UINT16);
  PoolPtr<UINT16> order(static_cast<UINT16 *>(AllocateZeroPool((entries + 1) * sizeof(UINT16))));
  if (!order) return;
  const OrderView cached(CachedBytes(index));
  UINTN kept = 0;
  for (UINTN i = 0; i < entries; ++i)
    if (cached.At(i) != number) order[kept++] = cached.At(i);
  MoveHiddenLast(order.get(), kept, records, count);
  CopyMem(entry->Buffer, order.get(), kept * sizeof(UINT16));
  entry->Size = kept * sizeof(UINT16);
}

void WriteCountVariable(const CHAR16 *name, const EFI_GUID &guid, UINT16 value) {
  gRT->SetVariable(name, &guid, kVolatileCountAttributes, sizeof(value), &value);
}
