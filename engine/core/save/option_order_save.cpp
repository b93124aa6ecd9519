#include "engine/core/save/option_order_save.h"

#include "engine/core/boot/load_option.h"
#include "engine/core/boot/option_variables.h"
#include "engine/core/order_entries.h"
#include "engine/core/order_markers.h"
#include "engine/core/util/variables.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"
#include "platform/print.h"
#include "platform/services.h"

namespace {

struct OptionOrderKind {
  UINT32 Index;
  BootOption *Options;
  UINTN Count;
  UINT16 Marker;
  const CHAR16 *OptionFormat;
  const CHAR16 *OrderName;
  OrderOptionLookup State;
};

OptionOrderKind KindOf(UINT32 index) {
  if (index == setup_index::kDriverOrder)
    return {index,         gDriverOptions, gDriverOptionCount, gDisabledDriverMarker,
            u"Driver%04X", u"DriverOrder", DriverOptionState};
  return {index, gBootOptions, gBootOptionCount, gDisabledBootMarker, u"Boot%04X", u"BootOrder", BootOptionState};
}

BootOption *FindIn(BootOption *options, UINTN count, UINT16 number) {
  for (UINTN i = 0; i < count; ++i)
    if (options[i].Number == number) return &options[i];
  return nullptr;
}

bool Listed(const UINT16 *entries, UINTN count, UINT16 number) {
  for (UINTN i = 0; i < count; ++i)
    if (entries[i] == number) return true;
  return false;
}

void ApplyActiveFlags(BootOption *options, UINTN count, const OrderView &order) {
  for (UINTN i = 0; i < count; ++i)
    if (!options[i].IsHidden()) options[i].Attributes &= ~kLoadOptionActive;
  const UINTN considered = order.Count() < count ? order.Count() : count;
  for (UINTN i = 0; i < considered; ++i) {
    BootOption *option = FindIn(options, count, order.At(i));
    if (option != nullptr && !option->IsHidden()) option->Attributes |= kLoadOptionActive;
  }
}

// The next option after position *from in list order that is neither
// active nor hidden; NULL when none is left.
BootOption *NextDisabled(BootOption *options, UINTN count, UINTN *from) {
  for (; *from < count; ++*from) {
    BootOption &option = options[*from];
    if (!option.IsActive() && !option.IsHidden()) return &options[(*from)++];
  }
  return nullptr;
}

// Puts the option's attributes into the first four bytes of its variable.
EFI_STATUS WriteOptionAttributes(const OptionOrderKind &kind, const BootOption &option) {
  CHAR16 name[kOptionNameCapacity] = {};
  UnicodeSPrint(name, kOptionNameCapacity, kind.OptionFormat, option.Number);
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  if (!value || size < sizeof(UINT32)) return EFI_SUCCESS;
  CopyMem(value.get(), &option.Attributes, sizeof(UINT32));
  return gRT->SetVariable(name, const_cast<EFI_GUID *>(&gEfiGlobalVariableGuid), kStoredOrderAttributes, size,
                          value.get());
}

bool StoredOrderDiffers(const CHAR16 *name, const StoredOrder &order) {
  UINT32 attributes = 0;
  UINTN size = 0;
  PoolPtr<UINT8> stored(static_cast<UINT8 *>(ReadVariableAlloc(name, &gEfiGlobalVariableGuid, &attributes, &size)));
  const UINTN newSize = order.Count * sizeof(UINT16);
  if (!stored) return newSize != 0;
  return size != newSize || CompareMem(stored.get(), order.Entries.get(), newSize) != 0;
}

}  // namespace

StoredOrder ConvertCachedOrder(BootOption *options, UINTN count, std::span<const UINT8> cached, UINT16 marker) {
  StoredOrder result;
  if (options == nullptr || count == 0) return result;
  result.Entries.reset(static_cast<UINT16 *>(AllocateZeroPool(count * sizeof(UINT16))));
  if (!result.Entries) return result;
  UINT16 *out = result.Entries.get();

  const OrderView order(cached);
  ApplyActiveFlags(options, count, order);
  UINTN nextDisabled = 0;
  for (UINTN i = 0; i < order.Count() && result.Count < count; ++i) {
    UINT16 number = order.At(i);
    if (number == marker) {
      const BootOption *disabled = NextDisabled(options, count, &nextDisabled);
      if (disabled == nullptr) continue;
      number = disabled->Number;
    }
    if (FindIn(options, count, number) == nullptr || Listed(out, result.Count, number)) continue;
    out[result.Count++] = number;
  }
  // A short or stale order must not lose options: the rest follow in list
  // order, disabled unless the order enabled them.
  for (UINTN i = 0; i < count && result.Count < count; ++i)
    if (!Listed(out, result.Count, options[i].Number)) out[result.Count++] = options[i].Number;
  return result;
}

EFI_STATUS SaveOptionOrder(UINT32 index, bool *orderChanged) {
  *orderChanged = false;
  const OptionOrderKind kind = KindOf(index);
  const VariableCacheEntry *entry = gVariableCache.Entry(index);
  if (entry == nullptr || kind.Options == nullptr || kind.Count == 0) return EFI_SUCCESS;
  const std::span<const UINT8> cached = entry->Buffer != nullptr
                                            ? std::span<const UINT8>(entry->Buffer, static_cast<UINTN>(entry->Size))
                                            : std::span<const UINT8>();
  const StoredOrder order = ConvertCachedOrder(kind.Options, kind.Count, cached, kind.Marker);
  if (!order.Entries) return EFI_OUT_OF_RESOURCES;

  EFI_STATUS firstError = EFI_SUCCESS;
  for (UINTN i = 0; i < kind.Count; ++i) {
    const EFI_STATUS status = WriteOptionAttributes(kind, kind.Options[i]);
    if (EFI_ERROR(status) && !EFI_ERROR(firstError)) firstError = status;
  }
  *orderChanged = StoredOrderDiffers(kind.OrderName, order);
  const EFI_STATUS status =
      gRT->SetVariable(const_cast<CHAR16 *>(kind.OrderName), const_cast<EFI_GUID *>(&gEfiGlobalVariableGuid),
                       kStoredOrderAttributes, order.Count * sizeof(UINT16), order.Entries.get());
  if (EFI_ERROR(status) && !EFI_ERROR(firstError)) firstError = status;

  // The cache goes back to the form the questions show.
  RefreshCacheEntry(static_cast<SetupVariableIndex>(index));
  if (VariableCacheEntry *refreshed = gVariableCache.Entry(index))
    MarkDisabledOrderEntries(*refreshed, kind.Marker, kind.State);
  return firstError;
}
