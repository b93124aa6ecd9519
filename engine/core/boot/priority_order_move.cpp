#include "engine/core/boot/priority_order_move.h"

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/order_markers.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"

namespace {

class OrderEdit {
 public:
  OrderEdit(UINT16 *entries, UINTN count, const BootOption *options, UINTN optionCount, UINT16 marker)
      : entries_(entries), count_(count), options_(options), optionCount_(optionCount), marker_(marker) {}

  void Set(UINTN position, UINT16 value) {
    const UINT16 old = entries_[position];
    if (value == old) return;
    if (value == marker_) return Disable(position);
    if (old == marker_) return Enable(value);
    Exchange(position, value);
  }

 private:
  bool IsHidden(UINT16 number) const {
    for (UINTN i = 0; i < optionCount_; ++i)
      if (options_[i].Number == number) return options_[i].IsHidden();
    return false;
  }
  bool Find(UINT16 number, UINTN from, UINTN *at) const {
    for (UINTN i = from; i < count_; ++i)
      if (entries_[i] == number) {
        *at = i;
        return true;
      }
    return false;
  }

  // The later entries move up around the hidden ones, which stay; the
  // marker ends the run.
  void Disable(UINTN position) {
    UINTN to = position;
    for (UINTN from = position + 1; from < count_; ++from) {
      if (IsHidden(entries_[from])) continue;
      while (to < from && IsHidden(entries_[to])) ++to;
      entries_[to++] = entries_[from];
    }
    while (to < count_ && IsHidden(entries_[to])) ++to;
    if (to < count_) entries_[to] = marker_;
  }

  void Enable(UINT16 value) {
    UINTN at = 0;
    if (!Find(value, 0, &at)) {
      if (Find(marker_, 0, &at)) entries_[at] = value;
      return;
    }
    UINTN end = count_;
    Find(marker_, at + 1, &end);
    for (UINTN i = at; i + 1 < end; ++i) entries_[i] = entries_[i + 1];
    entries_[end - 1] = value;
  }

  void Exchange(UINTN position, UINT16 value) {
    UINTN at = 0;
    if (Find(value, 0, &at)) entries_[at] = entries_[position];
    entries_[position] = value;
  }

  UINT16 *entries_ = nullptr;
  UINTN count_ = 0;
  const BootOption *options_ = nullptr;
  UINTN optionCount_ = 0;
  UINT16 marker_ = 0;
};

EFI_STATUS MoveOrderEntry(UINT32 index, const BootOption *options, UINTN optionCount, UINT16 marker, UINT16 value,
                          UINT32 offset, PoolPtr<UINT8> *order, UINT64 *size) {
  if (options == nullptr || optionCount == 0) return EFI_NOT_READY;
  const UINTN position = offset / sizeof(UINT16);
  if (offset % sizeof(UINT16) != 0 || position >= optionCount) return EFI_INVALID_PARAMETER;
  PoolPtr<UINT16> entries(static_cast<UINT16 *>(AllocatePool(optionCount * sizeof(UINT16))));
  if (!entries) return EFI_OUT_OF_RESOURCES;
  // A cached order shorter than the list counts its missing places disabled.
  for (UINTN i = 0; i < optionCount; ++i) entries.get()[i] = marker;
  const VariableCacheEntry *cached = gVariableCache.Entry(index);
  if (cached != nullptr && cached->Buffer != nullptr) {
    const UINTN bytes = cached->Size < optionCount * sizeof(UINT16) ? static_cast<UINTN>(cached->Size) & ~UINTN{1}
                                                                    : optionCount * sizeof(UINT16);
    CopyMem(entries.get(), cached->Buffer, bytes);
  }
  OrderEdit(entries.get(), optionCount, options, optionCount, marker).Set(position, value);
  *size = optionCount * sizeof(UINT16);
  order->reset(reinterpret_cast<UINT8 *>(entries.release()));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS MoveBootOrderEntry(UINT16 value, UINT32 offset, PoolPtr<UINT8> *order, UINT64 *size) {
  return MoveOrderEntry(setup_index::kBootOrder, gBootOptions, gBootOptionCount, gDisabledBootMarker, value, offset,
                        order, size);
}

EFI_STATUS MoveDriverOrderEntry(UINT16 value, UINT32 offset, PoolPtr<UINT8> *order, UINT64 *size) {
  return MoveOrderEntry(setup_index::kDriverOrder, gDriverOptions, gDriverOptionCount, gDisabledDriverMarker, value,
                        offset, order, size);
}
