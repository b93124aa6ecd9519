#include "engine/forms/formsets/dynamic_formsets.h"

#include "engine/core/graphical_setup.h"
#include "engine/core/variable_cache.h"
#include "engine/core/variable_growth.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/ifr/grow_buffer.h"
#include "engine/forms/ifr/working_tables.h"
#include "engine/forms/varstores/refresh_events.h"
#include "platform/memory.h"
#include "platform/pool.h"

UINT8 gDynamicUpdatePending = 0;
EFI_HII_HANDLE gWithdrawnHiiHandle = nullptr;
UINT8 gReopenPageRequest = 0;
EFI_HII_HANDLE gReopenPageHandle = nullptr;
UINT16 gReopenPageFormId = 0;
UINT16 gCurrentPageId = 0;

namespace {

INT32 EntryIndexOf(EFI_HII_HANDLE handle) {
  for (UINT32 i = 0; gFormSetList != nullptr && i + 1 < gFormSetCount; ++i)
    if (gFormSetList[i].HiiHandle == handle) return static_cast<INT32>(i);
  return -1;
}

// Empties a control of a withdrawn formset: nothing may reach the freed
// package through it, and its record may be reused.
void EmptyControl(ControlInfo &control) {
  if ((control.Flags & control_flags::kRefreshId) != 0) CloseRefreshIdEvent(control);
  control.HiiHandle = 0;
  control.QuestionOpcode = nullptr;
  control.ConditionOpcode = nullptr;
}

UINT16 Remap(UINT16 index, UINT32 first, const UINT16 *map, UINT32 count) {
  return index >= first && index < count ? map[index - first] : index;
}

// Pages the parser appended from first on take the slot of a withdrawn
// page of the same form and control count; the others close up behind the
// pages kept, and every index that named a moved page follows it.
bool ReusePageSlots(UINT32 first) {
  const UINT32 count = gWorkingTables.PageCount();
  if (first >= count) return true;
  PoolPtr<UINT16> map = PoolPtr<UINT16>::AllocateZero(sizeof(UINT16) * (count - first));
  PoolPtr<bool> taken = PoolPtr<bool>::AllocateZero(first);
  if (!map || !taken) return false;
  UINT32 next = first;
  for (UINT32 k = first; k < count; ++k) {
    const PageInfo *page = gWorkingTables.Page(k);
    map[k - first] = static_cast<UINT16>(next);
    for (UINT32 j = 1; j < first; ++j) {
      const PageInfo *slot = gWorkingTables.Page(j);
      if (taken[j] || slot->HiiHandle != kWithdrawnPageHandle || slot->FormId != page->FormId ||
          slot->ControlCount != page->ControlCount)
        continue;
      taken[j] = true;
      map[k - first] = static_cast<UINT16>(j);
      break;
    }
    if (map[k - first] == next) ++next;
  }
  if (next == count) return true;  // nothing reused

  auto remapControl = [&](UINT32 offset) {
    if (ControlInfo *control = GetControlAtOffset(offset)) {
      control->PageIndex = Remap(control->PageIndex, first, map.get(), count);
      if (control->DestinationPage != kNoDestinationPage)
        control->DestinationPage = Remap(control->DestinationPage, first, map.get(), count);
    }
  };
  const auto *rootLinks = reinterpret_cast<const UINT32 *>(gWorkingTables.RootControls.Data());
  for (UINTN i = 0; i < gWorkingTables.RootControls.Size() / sizeof(UINT32); ++i) remapControl(rootLinks[i]);

  GrowBuffer offsets;
  if (!offsets.Append(gWorkingTables.PageOffsets.Data(), sizeof(UINT32) * UINTN{first})) return false;
  for (UINT32 k = first; k < count; ++k) {
    PageInfo *page = gWorkingTables.Page(k);
    for (UINT32 c = 0; c < page->ControlCount; ++c) remapControl(page->ControlOffsets()[c]);
    page->ParentPage = Remap(page->ParentPage, first, map.get(), count);
    const UINT16 index = map[k - first];
    page->PageIndex = index;
    if (index < first) {
      // Same control count: the new page fits the old slot exactly.
      PageInfo *slot = gWorkingTables.Page(index);
      CopyMem(slot, page, sizeof(PageInfo) + sizeof(UINT32) * UINTN{page->ControlCount});
    } else {
      UINT32 offset = 0;
      CopyMem(&offset, gWorkingTables.PageOffsets.Data() + sizeof(UINT32) * k, sizeof(offset));
      if (!offsets.Append(&offset, sizeof(offset))) return false;
    }
  }
  const UINTN size = offsets.Size();
  gWorkingTables.PageOffsets.Truncate(0);
  return gWorkingTables.PageOffsets.Append(offsets.Data(), size);
}

// Loads a package into an entry and merges it; counts a successful parse.
EFI_STATUS LoadEntry(UINT32 index, UINT8 *package, UINT64 listSize) {
  FormSetEntry &entry = gFormSetList[index];
  FreePoolAndNull(entry.Package);
  entry.Package = package;
  entry.PackageListSize = listSize;
  entry.Parsed = 0;
  ParseFormSetHeader(entry);
  const EFI_STATUS status = ParseAndMergeFormSet(index);
  if (status == EFI_SUCCESS) ++gDynamicPageCount;
  WriteDynamicPageCount();
  return status;
}

}  // namespace

EFI_STATUS ParseAndMergeFormSet(UINT32 entryIndex) {
  const UINT32 oldVariableCount = SetupVariableCount();
  EFI_STATUS status = CopySetupDataTables();
  if (EFI_ERROR(status)) return status;
  const UINT32 first = gWorkingTables.PageCount();
  const EFI_STATUS parsed = ParseFormSetIntoTables(gFormSetList[entryIndex]);
  if (gDynamicUpdatePending && !ReusePageSlots(first)) return EFI_OUT_OF_RESOURCES;
  status = MergeWorkingTables();
  if (EFI_ERROR(status)) return status;
  if (gVariableCache.Exists()) {
    GrowVariableCaches(oldVariableCount);
    ApplyLoadedControlDefaults(oldVariableCount);
    if (gBuildNewFormPages != nullptr) gBuildNewFormPages(first, GetPageCount());
  }
  return parsed;
}

EFI_STATUS AddDynamicFormSet(EFI_HII_HANDLE handle, UINT8 *package, UINT64 listSize) {
  if (gFormSetCount == 0 || gFormSetList == nullptr) {
    FreePoolAndNull(package);
    return EFI_SUCCESS;
  }
  if (package == nullptr) package = GetFormPackageFromHiiHandle(handle, &listSize);
  if (package == nullptr) return EFI_NOT_FOUND;
  auto *list = new FormSetEntry[gFormSetCount + 1];
  auto *handles = static_cast<EFI_HII_HANDLE *>(AllocateZeroPool(sizeof(EFI_HII_HANDLE) * (gFormSetCount + 1)));
  if (list == nullptr || handles == nullptr) {
    delete[] list;
    FreePoolAndNull(handles);
    FreePool(package);
    return EFI_OUT_OF_RESOURCES;
  }
  // The new formset takes the root slot's index; the root slot stays last.
  const UINT32 index = gFormSetCount - 1;
  for (UINT32 i = 0; i < index; ++i) {
    list[i] = gFormSetList[i];
    if (gHiiHandleList != nullptr) handles[i] = gHiiHandleList[i];
  }
  list[index + 1] = gFormSetList[index];
  list[index].HiiHandle = handles[index] = handle;
  delete[] gFormSetList;
  FreePoolAndNull(gHiiHandleList);
  gFormSetList = list;
  gHiiHandleList = handles;
  ++gFormSetCount;
  return LoadEntry(index, package, listSize);
}

EFI_STATUS RemoveDynamicFormSet(EFI_HII_HANDLE handle) {
  const INT32 index = EntryIndexOf(handle);
  if (gFormSetCount == 0 || handle == nullptr || reinterpret_cast<UINT64>(handle) == kWithdrawnPageHandle ||
      index < 0 || gFormSetList[index].Package == nullptr)
    return EFI_SUCCESS;
  const UINT64 value = reinterpret_cast<UINT64>(handle);
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(p, &page))) continue;
    if (page->HiiHandle != value) {
      // The root page's links to the formset become empty entries.
      for (UINT32 c = 0; c < page->ControlCount; ++c) {
        ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
        if (control == nullptr || control->HiiHandle != value) continue;
        EmptyControl(*control);
        page->ControlOffsets()[c] = 0;
      }
      continue;
    }
    for (UINT32 c = 0; c < page->ControlCount; ++c)
      if (ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c])) EmptyControl(*control);
    if (p == gCurrentPageId) {
      gReopenPageRequest = 1;
      gReopenPageHandle = handle;
      gReopenPageFormId = page->FormId;
    }
    page->HiiHandle = kWithdrawnPageHandle;
  }
  // Its stores lose their owner but keep their places, so that the cached
  // values are found again when the formset comes back.
  for (UINT32 v = 0; v < SetupVariableCount(); ++v) {
    VariableInfo *info = SetupVariableInfo(v);
    if (info != nullptr && info->HiiHandle == value) info->HiiHandle = 0;
  }
  if (gDynamicPageCount > 0) --gDynamicPageCount;
  WriteDynamicPageCount();
  FormSetEntry &entry = gFormSetList[index];
  entry.Class = entry.SubClass = 0;
  entry.PackageListSize = 0;
  entry.Parsed = 0;
  FreePoolAndNull(entry.Package);
  return EFI_SUCCESS;
}

EFI_STATUS RefreshDynamicFormSet(EFI_HII_HANDLE handle, UINT8 *package, UINT64 listSize) {
  const INT32 index = EntryIndexOf(handle);
  if (index < 0) return AddDynamicFormSet(handle, package, listSize);
  if (package == nullptr) package = GetFormPackageFromHiiHandle(handle, &listSize);
  if (package == nullptr) {
    gDynamicUpdatePending = 0;
    FinishDynamicPageUpdate();
    return EFI_NOT_FOUND;
  }
  if (gFormSetList[index].Package != nullptr) {
    if (gDynamicUpdatePending && gWithdrawnHiiHandle != handle) FinishDynamicPageUpdate();
    RemoveDynamicFormSet(handle);
    gDynamicUpdatePending = 1;
    gWithdrawnHiiHandle = handle;
  }
  const EFI_STATUS status = LoadEntry(static_cast<UINT32>(index), package, listSize);
  FinishDynamicPageUpdate();
  return status;
}

EFI_STATUS FinishDynamicPageUpdate() {
  gDynamicUpdatePending = 0;
  gWithdrawnHiiHandle = nullptr;
  if (GetPageCount() == 0 || gFormSetCount == 0) return EFI_UNSUPPORTED;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (!EFI_ERROR(GetPageInfo(p, &page)) && page->HiiHandle == kWithdrawnPageHandle) page->HiiHandle = 0;
  }
  return EFI_SUCCESS;
}
