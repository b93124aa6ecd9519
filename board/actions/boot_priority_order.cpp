#include "board/actions/boot_priority_order.h"

#include <utility>

#include "engine/core/cached_values.h"
#include "engine/core/save/option_order_save.h"
#include "engine/core/save/save_events.h"
#include "engine/core/util/named_event.h"
#include "engine/core/variable_cache.h"

PendingBootOrder gPendingBootOrder;

EFI_STATUS WritePendingBootOrder() {
  PoolPtr<UINT8> order = std::move(gPendingBootOrder.Order);
  const UINT64 size = std::exchange(gPendingBootOrder.Size, 0);
  if (!order || size == 0) return EFI_NOT_FOUND;
  const VariableCacheEntry *cached = gVariableCache.Entry(setup_index::kBootOrder);
  if (cached == nullptr || cached->Size != size) return EFI_BAD_BUFFER_SIZE;
  // Into the cache first, so that a later save writes this order again.
  EFI_STATUS status = SetVariableValueQuiet(setup_index::kBootOrder, 0, size, order.get());
  if (EFI_ERROR(status)) return status;
  bool changed = false;
  status = SaveOptionOrder(setup_index::kBootOrder, &changed);
  if (changed) SignalNamedEvent(kBootOrderChangedEventGuid);
  return status;
}
