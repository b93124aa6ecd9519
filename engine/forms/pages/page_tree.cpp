#include "engine/forms/pages/page_tree.h"

#include "engine/core/cached_values.h"
#include "engine/core/order_entries.h"
#include "engine/core/order_markers.h"
#include "engine/core/save/legacy_order_save.h"
#include "engine/core/save/option_order_save.h"
#include "engine/core/setup_data.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/config_routing.h"
#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kVisitedGrowth = 50;
constexpr UINT32 kDefaultAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

UINT32 *gVisitedPages = nullptr;
UINT32 gVisitedCount = 0;
UINT32 gVisitedCapacity = 0;
// The orders already written during this action: one write each, however
// many questions show them.
bool gBootOrderSaved = false;
bool gLegacyOrderSaved = false;
bool gDriverOrderSaved = false;

bool IsLink(const ControlInfo &control) {
  return control.Type() == control_type::kLink || control.Type() == control_type::kBoardLink;
}

bool IsOrderVariable(UINT32 index) {
  return index == setup_index::kBootOrder || index == setup_index::kLegacyDevOrder ||
         index == setup_index::kDriverOrder;
}

UINT16 QuestionWidth(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  if (question.Op() == IfrOp::OrderedList) return GetOrderedListWidth(control);
  return GetQuestionWidth(question);
}

EFI_STATUS WriteStored(UINT32 index, const VariableInfo &info, const UINT8 *bytes, UINTN size) {
  if (!IsEfiVariableStorage(index)) return WriteBufferStorage(index, bytes, size);
  CHAR16 name[sizeof(info.Name) / sizeof(CHAR16) + 1] = {};
  CopyMem(name, info.Name, sizeof(info.Name));
  EFI_GUID guid = info.VendorGuid;
  const UINT32 attributes = info.Attributes != 0 ? info.Attributes : kDefaultAttributes;
  return gRT->SetVariable(name, &guid, attributes, size, const_cast<UINT8 *>(bytes));
}

// The orders go through the save's own conversion: markers become the
// numbers of disabled options and the options' active flags follow.
EFI_STATUS SaveOrder(UINT32 index) {
  bool changed = false;
  bool &saved = index == setup_index::kBootOrder     ? gBootOrderSaved
                : index == setup_index::kDriverOrder ? gDriverOrderSaved
                                                     : gLegacyOrderSaved;
  if (saved) return EFI_SUCCESS;
  saved = true;
  return index == setup_index::kLegacyDevOrder ? SaveLegacyDevOrder(&changed) : SaveOptionOrder(index, &changed);
}

EFI_STATUS SaveQuestion(const ControlInfo &control) {
  const UINT32 index = control.VariableIndex;
  if (IsOrderVariable(index)) return SaveOrder(index);
  const VariableInfo *info = SetupVariableInfo(index);
  if (info == nullptr) return EFI_SUCCESS;
  if ((info->Flags & (variable_flags::kNeverWritten | variable_flags::kPrivateValue)) != 0) return EFI_SUCCESS;
  const UINT16 width = QuestionWidth(control);
  if (width == 0) return EFI_SUCCESS;
  const UINT16 offset = GetQuestionVarOffset(control);

  PoolPtr<UINT8> current(static_cast<UINT8 *>(AllocateZeroPool(width)));
  if (!current) return EFI_OUT_OF_RESOURCES;
  if (EFI_ERROR(GetVariableValue(index, offset, width, current.get(), FALSE))) return EFI_SUCCESS;

  UINT64 storedSize = 0;
  PoolPtr<UINT8> stored(ReadVariableByIndex(index, &storedSize));
  const UINTN needed = UINTN{offset} + width;
  if (storedSize < needed) {
    // Storage lacks the variable or holds it shorter: grow it to the question.
    const UINTN grown = needed > info->Size ? needed : info->Size;
    auto *larger = static_cast<UINT8 *>(ReallocatePoolCopy(stored.get(), storedSize, grown));
    if (larger == nullptr) return EFI_OUT_OF_RESOURCES;
    stored.release();
    stored.reset(larger);
    storedSize = grown;
  }
  CopyMem(stored.get() + offset, current.get(), width);
  return WriteStored(index, *info, stored.get(), storedSize);
}

EFI_STATUS ReloadOrder(UINT32 index) {
  UINT64 size = 0;
  PoolPtr<UINT8> stored(ReadVariableByIndex(index, &size));
  if (!stored) return EFI_SUCCESS;
  VariableCacheEntry order{stored.release(), size};
  if (index == setup_index::kBootOrder)
    MarkDisabledOrderEntries(order, gDisabledBootMarker, BootOptionState);
  else if (index == setup_index::kDriverOrder)
    MarkDisabledOrderEntries(order, gDisabledDriverMarker, DriverOptionState);
  else
    MarkDisabledLegacyEntries(order, gDisabledBootMarker);
  const EFI_STATUS status = ReadWriteCachedValue(true, gVariableCache, index, 0, order.Size, order.Buffer);
  FreePool(order.Buffer);
  return status;
}

EFI_STATUS ReloadQuestion(const ControlInfo &control) {
  const UINT32 index = control.VariableIndex;
  if (IsOrderVariable(index)) return ReloadOrder(index);
  const UINT16 width = QuestionWidth(control);
  if (width == 0) return EFI_SUCCESS;
  UINT64 storedSize = 0;
  PoolPtr<UINT8> stored(ReadVariableByIndex(index, &storedSize));
  const UINT16 offset = GetQuestionVarOffset(control);
  if (!stored || storedSize <= offset) return EFI_SUCCESS;
  const UINT64 available = storedSize - offset;
  return SetVariableValueQuiet(index, offset, available < width ? available : width, stored.get() + offset);
}

template <typename Action>
EFI_STATUS WalkPageTree(UINT32 pageIndex, Action action, EFI_STATUS (*recurse)(UINT32)) {
  MarkPageVisited(pageIndex);
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(pageIndex, &count)) || count == 0) return EFI_SUCCESS;
  EFI_STATUS status = EFI_SUCCESS;
  for (UINT32 i = 0; i < count; ++i) {
    ControlInfo *control = nullptr;
    status = GetPageControl(pageIndex, i, &control);
    if (EFI_ERROR(status)) return status;
    if (control == nullptr || control->QuestionOpcode == nullptr) continue;
    if (IsLink(*control)) {
      if (control->DestinationPage != kNoDestinationPage && !IsPageVisited(control->DestinationPage))
        status = recurse(control->DestinationPage);
      continue;
    }
    status = action(*control);
    if (status == EFI_OUT_OF_RESOURCES) return status;
  }
  return status;
}

}  // namespace

bool IsPageVisited(UINT32 pageIndex) {
  for (UINT32 i = 0; i < gVisitedCount; ++i)
    if (gVisitedPages[i] == pageIndex) return true;
  return false;
}

void MarkPageVisited(UINT32 pageIndex) {
  if (gVisitedCount == gVisitedCapacity) {
    const UINT32 capacity = gVisitedCapacity + kVisitedGrowth;
    auto *grown = static_cast<UINT32 *>(
        ReallocatePoolCopy(gVisitedPages, gVisitedCapacity * sizeof(UINT32), capacity * sizeof(UINT32)));
    if (grown == nullptr) return;
    gVisitedPages = grown;
    gVisitedCapacity = capacity;
  }
  gVisitedPages[gVisitedCount++] = pageIndex;
}

void ClearVisitedPages() {
  if (gVisitedPages != nullptr) ZeroMem(gVisitedPages, gVisitedCapacity * sizeof(UINT32));
  gVisitedCount = 0;
  gBootOrderSaved = gLegacyOrderSaved = gDriverOrderSaved = false;
}

EFI_STATUS SavePageTreeToNvram(UINT32 pageIndex) { return WalkPageTree(pageIndex, SaveQuestion, SavePageTreeToNvram); }

EFI_STATUS ReloadPageTreeFromNvram(UINT32 pageIndex) {
  return WalkPageTree(pageIndex, ReloadQuestion, ReloadPageTreeFromNvram);
}
