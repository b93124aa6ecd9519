#include "engine/forms/text_pages/order_step.h"

#include "engine/core/boot/legacy_order_edit.h"
#include "engine/core/cached_values.h"
#include "engine/core/order_markers.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

UINT16 EntryAt(const UINT8 *order, UINTN place) {
  UINT16 entry = 0;
  CopyMem(&entry, order + place * sizeof(UINT16), sizeof(entry));
  return entry;
}

EFI_STATUS StepOptionOrder(UINT32 index, UINT16 marker, UINT32 offset, BOOLEAN up, UINT16 *value) {
  UINT64 size = 0;
  PoolPtr<UINT8> order(CopyCachedVariable(index, &size));
  if (!order || size < sizeof(UINT16)) return EFI_NOT_FOUND;
  const UINTN count = static_cast<UINTN>(size) / sizeof(UINT16);
  const UINTN place = offset / sizeof(UINT16);
  if (offset % sizeof(UINT16) != 0 || place >= count) return EFI_INVALID_PARAMETER;
  *value = EntryAt(order.get(), place);
  if (*value == marker) return EFI_SUCCESS;
  if (up) {
    if (place > 0) *value = EntryAt(order.get(), place - 1);
  } else if (place + 1 < count && EntryAt(order.get(), place + 1) != marker) {
    *value = EntryAt(order.get(), place + 1);
  }
  return EFI_SUCCESS;
}

}  // namespace

bool IsOrderQuestion(const ControlInfo &info) {
  return info.VariableIndex == setup_index::kBootOrder || info.VariableIndex == setup_index::kLegacyDevOrder ||
         info.VariableIndex == setup_index::kDriverOrder;
}

EFI_STATUS StepOrderQuestion(const ControlInfo &info, BOOLEAN up, UINT16 *value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  const UINT32 offset = GetQuestionVarOffset(info);
  switch (info.VariableIndex) {
    case setup_index::kBootOrder:
      return StepOptionOrder(info.VariableIndex, gDisabledBootMarker, offset, up, value);
    case setup_index::kDriverOrder:
      return StepOptionOrder(info.VariableIndex, gDisabledDriverMarker, offset, up, value);
    case setup_index::kLegacyDevOrder:
      return GetNeighbourOrderValue(offset, up, value);
    default:
      return EFI_UNSUPPORTED;
  }
}
