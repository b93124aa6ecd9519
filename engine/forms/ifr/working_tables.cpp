#include "engine/forms/ifr/working_tables.h"

#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/ifr/ifr_parser.h"
#include "engine/forms/varstores/varstores.h"
#include "platform/memory.h"
#include "platform/pool.h"

WorkingTables gWorkingTables;

namespace {

GrowBuffer gControlBuffer;
// The merged tables this module owns; the setup data's own are never freed here.
UINT8 *gMergedPages = nullptr;
UINT8 *gMergedVariables = nullptr;
UINT8 *gMergedFormSets = nullptr;

void SyncControlData() {
  gControlData = gControlBuffer.Data();
  gControlDataSize = gControlBuffer.Size();
  gControlDataCapacity = gControlBuffer.Capacity();
}

// A table of u32 count, count u32 offsets from the table start, then the
// records; returns the pool block and its size.
UINT8 *BuildOffsetTable(const GrowBuffer &records, UINT32 count, UINTN recordSize, const UINT32 *offsets, UINTN *size) {
  const UINTN head = sizeof(UINT32) * (1 + UINTN{count});
  const UINTN aligned = (head + 7) / 8 * 8;
  *size = aligned + records.Size();
  auto *table = static_cast<UINT8 *>(AllocateZeroPool(*size > 0 ? *size : 1));
  if (table == nullptr) return nullptr;
  CopyMem(table, &count, sizeof(count));
  for (UINT32 i = 0; i < count; ++i) {
    const UINT32 offset = static_cast<UINT32>(aligned + (offsets != nullptr ? offsets[i] : i * recordSize));
    CopyMem(table + sizeof(UINT32) * (1 + UINTN{i}), &offset, sizeof(offset));
  }
  if (records.Size() > 0) CopyMem(table + aligned, records.Data(), records.Size());
  return table;
}

}  // namespace

PageInfo *WorkingTables::Page(UINT32 index) const {
  if (index >= PageCount()) return nullptr;
  UINT32 offset = 0;
  CopyMem(&offset, PageOffsets.Data() + sizeof(UINT32) * index, sizeof(offset));
  return reinterpret_cast<PageInfo *>(Pages.Data() + offset);
}

VariableInfo *WorkingTables::Variable(UINT32 index) const {
  return index < VariableCount() ? reinterpret_cast<VariableInfo *>(Variables.Data()) + index : nullptr;
}

SetupDataFormSetRecord *WorkingTables::FormSet(UINT32 index) const {
  return index < FormSetCount() ? reinterpret_cast<SetupDataFormSetRecord *>(FormSets.Data()) + index : nullptr;
}

void WorkingTables::Free() {
  FormSets.Free();
  Pages.Free();
  PageOffsets.Free();
  Variables.Free();
  RootControls.Free();
}

bool AppendPageInfo(const PageInfo &header, const UINT32 *controls) {
  UINTN offset = 0;
  const UINTN size = sizeof(PageInfo) + sizeof(UINT32) * UINTN{header.ControlCount};
  if (!gWorkingTables.Pages.Append(nullptr, size, &offset, 8)) return false;
  CopyMem(gWorkingTables.Pages.Data() + offset, &header, sizeof(header));
  if (header.ControlCount > 0)
    CopyMem(gWorkingTables.Pages.Data() + offset + sizeof(PageInfo), controls, sizeof(UINT32) * header.ControlCount);
  const UINT32 offset32 = static_cast<UINT32>(offset);
  return gWorkingTables.PageOffsets.Append(&offset32, sizeof(offset32));
}

bool AddVariableInfo(const VariableInfo &record, UINT32 *index) {
  if (!gWorkingTables.Variables.Append(&record, sizeof(record))) return false;
  *index = gWorkingTables.VariableCount() - 1;
  if (gWorkingTables.VariableCount() >= kMaximumVariables)
    ReportUnrecoverableError(u"Reached Qvt Maximum supported variables");
  return true;
}

UINT16 FindOrAddFormSetRecord(const EFI_GUID &guid, UINT16 classCode, UINT16 subClass) {
  for (UINT32 i = 0; i < gWorkingTables.FormSetCount(); ++i) {
    const SetupDataFormSetRecord *record = gWorkingTables.FormSet(i);
    if (record->FormSetGuid == guid && record->Class == classCode && record->SubClass == subClass)
      return static_cast<UINT16>(i);
  }
  const SetupDataFormSetRecord record{guid, classCode, subClass};
  gWorkingTables.FormSets.Append(&record, sizeof(record));
  return static_cast<UINT16>(gWorkingTables.FormSetCount() - 1);
}

UINT32 AppendControlInfo(const void *record, UINTN size) {
  if (gControlBuffer.Size() == 0 && !gControlBuffer.Append(nullptr, sizeof(ControlInfo))) return 0;
  if (gDynamicUpdatePending) {
    // A withdrawn formset's records (handle 0) of the same size are reused.
    for (UINTN offset = sizeof(ControlInfo); offset + sizeof(ControlInfo) <= gControlBuffer.Size();) {
      auto *old = reinterpret_cast<ControlInfo *>(gControlBuffer.Data() + offset);
      const UINTN oldSize = ControlRecordSize(old->ValueWidthCopy, old->DefaultCount);
      if (old->HiiHandle == 0 && oldSize == size && old->QuestionOpcode == nullptr && old->ConditionOpcode == nullptr) {
        CopyMem(old, record, size);
        return static_cast<UINT32>(offset);
      }
      offset += (oldSize + kControlRecordAlignment - 1) / kControlRecordAlignment * kControlRecordAlignment;
    }
  }
  UINTN offset = 0;
  if (!gControlBuffer.Append(record, size, &offset, kControlRecordAlignment)) return 0;
  SyncControlData();
  return static_cast<UINT32>(offset);
}

EFI_STATUS CopySetupDataTables() {
  gWorkingTables.Free();
  for (UINT32 i = 0; i < GetFormSetRecordCount(); ++i)
    if (!gWorkingTables.FormSets.Append(GetFormSetRecord(i), sizeof(SetupDataFormSetRecord)))
      return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < SetupVariableCount(); ++i) {
    const VariableInfo *info = SetupVariableInfo(i);
    VariableInfo empty{};
    if (!gWorkingTables.Variables.Append(info != nullptr ? info : &empty, sizeof(VariableInfo)))
      return EFI_OUT_OF_RESOURCES;
  }
  for (UINT32 i = 0; i < GetPageCount(); ++i) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(i, &page)) || !AppendPageInfo(*page, page->ControlOffsets())) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

namespace {

// Writes the root page again with the links this load added after its own entries.
bool FoldRootLinks() {
  if (gWorkingTables.RootControls.Size() == 0 || gWorkingTables.PageCount() == 0) return true;
  GrowBuffer pages;
  GrowBuffer offsets;
  for (UINT32 i = 0; i < gWorkingTables.PageCount(); ++i) {
    const PageInfo *page = gWorkingTables.Page(i);
    PageInfo header = *page;
    const UINT32 extra = i == 0 ? static_cast<UINT32>(gWorkingTables.RootControls.Size() / sizeof(UINT32)) : 0;
    header.ControlCount += extra;
    UINTN at = 0;
    if (!pages.Append(&header, sizeof(header), &at, 8) ||
        !pages.Append(page->ControlOffsets(), sizeof(UINT32) * UINTN{page->ControlCount}) ||
        (extra > 0 && !pages.Append(gWorkingTables.RootControls.Data(), gWorkingTables.RootControls.Size())))
      return false;
    const UINT32 at32 = static_cast<UINT32>(at);
    if (!offsets.Append(&at32, sizeof(at32))) return false;
  }
  gWorkingTables.Pages.Free();
  gWorkingTables.PageOffsets.Free();
  gWorkingTables.RootControls.Free();
  UINT8 *data = pages.Data();
  const UINTN size = pages.Size();
  gWorkingTables.Pages.Append(data, size);
  gWorkingTables.PageOffsets.Append(offsets.Data(), offsets.Size());
  return gWorkingTables.Pages.Size() == size;
}

}  // namespace

EFI_STATUS MergeWorkingTables() {
  if (!FoldRootLinks()) return EFI_OUT_OF_RESOURCES;
  // Formset list: offsets from the list start, records back to back.
  UINTN size = 0;
  const UINT32 formSetCount = gWorkingTables.FormSetCount();
  UINT8 *formSets =
      BuildOffsetTable(gWorkingTables.FormSets, formSetCount, sizeof(SetupDataFormSetRecord), nullptr, &size);
  const UINT32 variableCount = gWorkingTables.VariableCount();
  UINTN variableSize = 0;
  UINT8 *variables =
      BuildOffsetTable(gWorkingTables.Variables, variableCount, sizeof(VariableInfo), nullptr, &variableSize);
  const UINT32 pageCount = gWorkingTables.PageCount();
  UINTN pageSize = 0;
  UINT8 *pages = BuildOffsetTable(gWorkingTables.Pages, pageCount, 0,
                                  reinterpret_cast<const UINT32 *>(gWorkingTables.PageOffsets.Data()), &pageSize);
  if (formSets == nullptr || variables == nullptr || pages == nullptr) {
    FreePoolAndNull(formSets);
    FreePoolAndNull(variables);
    FreePoolAndNull(pages);
    return EFI_OUT_OF_RESOURCES;
  }
  const UINT32 oldVariableCount = SetupVariableCount();

  FreePoolAndNull(gMergedFormSets);
  gMergedFormSets = gFormSetGuidList = formSets;
  UINT32 first = 0;
  CopyMem(&first, formSets + sizeof(UINT32), sizeof(first));
  gFirstFormSetRecord = formSetCount > 0 ? reinterpret_cast<SetupDataFormSetRecord *>(formSets + first) : nullptr;

  FreePoolAndNull(gMergedVariables);
  gMergedVariables = gVariableInfoTable = variables;
  gVariableInfoTableSize = variableSize;
  if (variableCount != oldVariableCount) {
    for (VariableCache *cache : {&gVariableCache, &gMfgDefaultsCache, &gStdDefaultsCache})
      if (cache->Exists()) ResizeVariableCache(*cache, variableCount);
  }

  FreePoolAndNull(gMergedPages);
  gMergedPages = gPageList = gSetupDataBlob = pages;
  gPageBaseSize = pageSize;
  gWorkingTables.Free();

  for (UINT32 i = 0; i < pageCount; ++i) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(i, &page))) continue;
    for (UINT32 c = 0; c < page->ControlCount; ++c)
      if (ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c])) ResolveRefTarget(*page, *control);
  }
  return EFI_SUCCESS;
}

void FreeMergedTables() {
  FreePoolAndNull(gMergedPages);
  FreePoolAndNull(gMergedVariables);
  FreePoolAndNull(gMergedFormSets);
  gControlBuffer.Free();
  SyncControlData();
  gWorkingTables.Free();
  gPageList = nullptr;
  gPageBaseSize = 0;
}
