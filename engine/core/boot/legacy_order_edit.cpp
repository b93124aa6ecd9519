#include "engine/core/boot/legacy_order_edit.h"

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "engine/core/boot/legacy_order.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/core/variable_cache.h"
#include "platform/memory.h"

namespace {

// The current group's entries inside a copy of the cached order.
class GroupEntries {
 public:
  GroupEntries(UINT8 *order, UINT64 size) : order_(order), size_(size) {
    if (order_ == nullptr || gCurrentLegacyGroup == nullptr) return;
    const std::optional<LegacyOrderGroup> group =
        LegacyGroupAt(std::span<const UINT8>(order_, size_), gCurrentLegacyGroup->GroupOffset);
    if (!group) return;
    first_ = group->Offset + kLegacyGroupHeaderSize;
    count_ = group->Count;
    valid_ = true;
  }
  bool Valid() const { return valid_; }
  UINTN Count() const { return count_; }
  // The position of the entry at a variable offset, or Count().
  UINTN PositionOf(UINT32 offset) const {
    if (offset < first_ || (offset - first_) % sizeof(UINT16) != 0) return count_;
    const UINTN p = (offset - first_) / sizeof(UINT16);
    return p < count_ ? p : count_;
  }
  UINT16 Get(UINTN p) const {
    UINT16 v = 0;
    CopyMem(&v, order_ + first_ + p * sizeof(UINT16), sizeof(v));
    return v;
  }
  void Set(UINTN p, UINT16 v) { CopyMem(order_ + first_ + p * sizeof(UINT16), &v, sizeof(v)); }
  UINTN Find(UINT16 v, UINTN from = 0) const {
    for (UINTN q = from; q < count_; ++q)
      if (Get(q) == v) return q;
    return count_;
  }
  // Entries from+1..to move one place up; the place at to is left as is.
  void ShiftUp(UINTN from, UINTN to) {
    for (UINTN q = from; q < to; ++q) Set(q, Get(q + 1));
  }

 private:
  UINT8 *order_ = nullptr;
  UINT64 size_ = 0;
  UINTN first_ = 0;
  UINTN count_ = 0;
  bool valid_ = false;
};

}  // namespace

EFI_STATUS ConvertLegacyOrderValue(UINT16 value, UINT32 *offset, UINT64 *size, PoolPtr<UINT8> *stored) {
  if (offset == nullptr || size == nullptr || stored == nullptr) return EFI_INVALID_PARAMETER;
  UINT64 orderSize = 0;
  PoolPtr<UINT8> order(CopyCachedVariable(setup_index::kLegacyDevOrder, &orderSize));
  GroupEntries group(order.get(), orderSize);
  if (!order || !group.Valid()) return EFI_NOT_FOUND;
  const UINTN p = group.PositionOf(*offset);
  if (p == group.Count()) return EFI_INVALID_PARAMETER;

  const UINT16 marker = gDisabledBootMarker;
  const UINT16 old = group.Get(p);
  const UINTN last = group.Count() - 1;
  if (value == old) {
    // Nothing changes.
  } else if (value == marker) {
    // Disabling: the device leaves its place and the marker goes last.
    group.ShiftUp(p, last);
    group.Set(last, marker);
  } else if (old == marker) {
    // Enabling in a disabled place: the device joins the end of the
    // enabled run it belongs to.
    const UINTN q = group.Find(value);
    if (q < group.Count()) {
      UINTN next = group.Find(marker, q + 1);
      if (next == group.Count()) next = group.Count();
      group.ShiftUp(q, next - 1);
      group.Set(next - 1, value);
    } else {
      group.Set(group.Find(marker), value);
    }
  } else {
    const UINTN q = group.Find(value);
    if (q < group.Count()) group.Set(q, old);
    group.Set(p, value);
  }
  *offset = 0;
  *size = orderSize;
  *stored = std::move(order);
  return EFI_SUCCESS;
}

EFI_STATUS GetNeighbourOrderValue(UINT32 offset, BOOLEAN up, UINT16 *value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  UINT64 orderSize = 0;
  PoolPtr<UINT8> order(CopyCachedVariable(setup_index::kLegacyDevOrder, &orderSize));
  GroupEntries group(order.get(), orderSize);
  if (!order || !group.Valid()) return EFI_NOT_FOUND;
  const UINTN p = group.PositionOf(offset);
  if (p == group.Count()) return EFI_INVALID_PARAMETER;
  *value = group.Get(p);
  if (*value == gDisabledBootMarker) return EFI_SUCCESS;
  if (up) {
    if (p > 0) *value = group.Get(p - 1);
  } else if (p + 1 < group.Count() && group.Get(p + 1) != gDisabledBootMarker) {
    *value = group.Get(p + 1);
  }
  return EFI_SUCCESS;
}
