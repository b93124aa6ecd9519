#include "engine/forms/formsets/formset_loader.h"

#include "engine/core/util/debug.h"
#include "engine/core/variable_cache.h"
#include "engine/core/variable_growth.h"
#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/package_notifications.h"
#include "engine/forms/formsets/prebuilt_pages.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/ifr_parser.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "engine/forms/ifr/working_tables.h"
#include "engine/forms/questions/question_accessors.h"
#include "engine/forms/varstores/refresh_events.h"
#include "engine/forms/varstores/varstores.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"

UINT64 gDynamicPageCount = 0;
bool gInSendForm = false;
const EFI_HII_HANDLE *gSendFormHandles = nullptr;
UINTN gSendFormHandleCount = 0;
const EFI_GUID *gSendFormFormSetGuid = nullptr;
UINT32 gRootLinkCount = 0;
UINT16 gDynamicFormSetParentPage = 0;

namespace {

constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
constexpr UINT32 kDynamicPageCountAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT32 kPackageLengthMask = 0x00FFFFFF;
constexpr UINTN kPackageListHeaderSize = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
UINT32 PackageLength(const UINT8 *package) {
  UINT32 header = 0;
  CopyMem(&header, package, sizeof(header));
  return header & kPackageLengthMask;
}

}  // namespace

void WriteDynamicPageCount() {
  if (gRT != nullptr)
    gRT->SetVariable(const_cast<CHAR16 *>(u"DynamicPageCount"), const_cast<EFI_GUID *>(&kDynamicPageCountGuid),
                     kDynamicPageCountAttributes, sizeof(gDynamicPageCount), &gDynamicPageCount);
  RefreshCachedVariable(setup_index::kDynamicPageCount);
}

UINT8 *GetFormPackageFromHiiHandle(EFI_HII_HANDLE handle, UINT64 *listSize) {
  *listSize = 0;
  if (gHiiDatabase == nullptr) return nullptr;
  UINTN size = 0;
  if (gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return nullptr;
  PoolPtr<UINT8> list = PoolPtr<UINT8>::AllocateZero(size);
  if (!list || EFI_ERROR(gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size,
                                                          reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER *>(list.get()))))
    return nullptr;
  ByteReader header(list.get(), size);
  header.Skip(sizeof(EFI_GUID));
  UINT32 length = header.U32();
  if (!header.Ok() || length > size) return nullptr;
  for (UINTN offset = kPackageListHeaderSize; offset + sizeof(EFI_HII_PACKAGE_HEADER) <= length;) {
    const UINT32 packageLength = PackageLength(list.get() + offset);
    const UINT8 type = list.get()[offset + 3];
    if (type == EFI_HII_PACKAGE_END || packageLength < sizeof(EFI_HII_PACKAGE_HEADER) ||
        packageLength > length - offset)
      return nullptr;
    if (type == EFI_HII_PACKAGE_FORMS) {
      const IfrOpcode first(std::span<const UINT8>(list.get() + offset, packageLength), sizeof(UINT32));
      if (!first.Valid() || first.Op() != IfrOp::FormSet) return nullptr;
      *listSize = size;
      return static_cast<UINT8 *>(AllocateCopyPool(packageLength, list.get() + offset));
    }
    offset += packageLength;
  }
  return nullptr;
}

void ParseFormSetHeader(FormSetEntry &entry) {
  entry.Class = entry.SubClass = 0;
  const std::span<const UINT8> package = entry.PackageBytes();
  UINTN depth = 0;
  for (IfrOpcode op(package, sizeof(UINT32)); op.Valid(); op = op.Next()) {
    if (op.Op() == IfrOp::Guid && op.U8(offsetof(IfrGuidOp, ExtendOpCode)) == kIfrGuidExtendClass)
      entry.Class = op.U16(offsetof(IfrGuidOp, Value));
    if (op.Op() == IfrOp::Guid && op.U8(offsetof(IfrGuidOp, ExtendOpCode)) == kIfrGuidExtendSubClass) {
      entry.SubClass = op.U16(offsetof(IfrGuidOp, Value));
      return;
    }
    if (op.Scope()) ++depth;
    if (op.Op() == IfrOp::End && (depth == 0 || --depth == 0)) return;
  }
}

EFI_STATUS ParseFormSetIntoTables(FormSetEntry &entry) {
  const UINTN pages = gWorkingTables.PageOffsets.Size();
  const UINTN variables = gWorkingTables.Variables.Size();
  const UINTN rootLinks = gWorkingTables.RootControls.Size();
  const EFI_STATUS status = ParseFormSet(entry);
  if (status == EFI_VOLUME_CORRUPTED) {
    // A malformed package is dropped whole; the others still load.
    DebugTrace(0, "Foyer: malformed forms package skipped\n");
    gWorkingTables.PageOffsets.Truncate(pages);
    gWorkingTables.Variables.Truncate(variables);
    gWorkingTables.RootControls.Truncate(rootLinks);
  }
  return status;
}

namespace {

EFI_HII_HANDLE *ListPackageListHandles(UINTN *count) {
  *count = 0;
  UINTN size = 0;
  if (gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr) !=
          EFI_BUFFER_TOO_SMALL ||
      size == 0)
    return nullptr;
  auto *handles = static_cast<EFI_HII_HANDLE *>(AllocateZeroPool(size));
  if (handles == nullptr) return nullptr;
  if (EFI_ERROR(gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles))) {
    FreePool(handles);
    return nullptr;
  }
  *count = size / sizeof(EFI_HII_HANDLE);
  return handles;
}

}  // namespace

EFI_STATUS FreeHiiFormData() {
  for (UINT32 i = 0; gFormSetList != nullptr && i < gFormSetCount; ++i)
    if (gFormSetList[i].PackageListSize != 0 || i + 1 == gFormSetCount) FreePoolAndNull(gFormSetList[i].Package);
  delete[] gFormSetList;
  gFormSetList = nullptr;
  gFormSetCount = 0;
  FreePoolAndNull(gHiiHandleList);
  FreeMergedTables();
  // The blob keeps its own base; only the merged buffers were freed.
  gSetupDataBlob = gSetupDataSection != nullptr ? gSetupDataSection + sizeof(EFI_GUID) : nullptr;
  if (gSetupDataSection != nullptr) {
    ParseSetupDataHeader();
  } else {
    gVariableInfoTable = gFormSetGuidList = nullptr;
    gVariableInfoTableSize = 0;
    gFirstFormSetRecord = nullptr;
  }
  gRootLinkCount = 0;
  gDynamicUpdatePending = 0;
  gWithdrawnHiiHandle = nullptr;
  CloseAllRefreshIdEvents();
  FreeRootLinkOpcodes();
  UnregisterPackageNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS LoadAllHiiFormSets() {
  if (gPageList != nullptr || !gWorkingTables.Empty()) FreeHiiFormData();
  if (gHiiDatabase == nullptr) return EFI_NOT_READY;
  // What was queued before this load is in the lists it reads now.
  DiscardPendingPackageNotifications();
  EFI_STATUS status = RegisterPackageNotifications();
  if (EFI_ERROR(status)) return status;
  UINTN listed = 0;
  // A browser call loads only the handles it was given; they stay its own.
  PoolPtr<EFI_HII_HANDLE> listedHandles(gInSendForm ? nullptr : ListPackageListHandles(&listed));
  const EFI_HII_HANDLE *handles = listedHandles.get();
  if (gInSendForm) {
    handles = gSendFormHandles;
    listed = gSendFormHandles != nullptr ? gSendFormHandleCount : 0;
  }
  gFormSetList = new FormSetEntry[listed + 1];
  gHiiHandleList = static_cast<EFI_HII_HANDLE *>(AllocateZeroPool(sizeof(EFI_HII_HANDLE) * (listed + 1)));
  if (gFormSetList == nullptr || gHiiHandleList == nullptr) return EFI_OUT_OF_RESOURCES;
  gFormSetCount = 0;
  for (UINTN i = 0; i < listed; ++i) {
    UINT64 size = 0;
    UINT8 *package = GetFormPackageFromHiiHandle(handles[i], &size);
    if (package == nullptr) continue;
    FormSetEntry &entry = gFormSetList[gFormSetCount];
    entry.Package = package;
    entry.PackageListSize = size;
    entry.HiiHandle = handles[i];
    ParseFormSetHeader(entry);
    gHiiHandleList[gFormSetCount++] = handles[i];
  }
  ++gFormSetCount;  // the root slot
  gFormSetList[gFormSetCount - 1].HiiHandle = gFormSetCount > 1 ? gFormSetList[0].HiiHandle : nullptr;

  status = BindSetupDataPages();
  if (EFI_ERROR(status)) return status;
  UINT64 parsed = 0;
  for (UINT32 i = 0; i + 1 < gFormSetCount; ++i) {
    FormSetEntry &entry = gFormSetList[i];
    if (entry.Package == nullptr || entry.Parsed) continue;
    if (ParseFormSetIntoTables(entry) == EFI_SUCCESS) ++parsed;
  }
  gDynamicPageCount = parsed;
  WriteDynamicPageCount();
  const UINT32 oldVariableCount = SetupVariableCount();
  status = MergeWorkingTables();
  // The formsets' own stores get their current values.
  if (!EFI_ERROR(status) && gVariableCache.Exists()) {
    GrowVariableCaches(oldVariableCount);
    ReadClaimedStores(oldVariableCount);
    ApplyLoadedControlDefaults(oldVariableCount);
  }
  TraceLoadedForms();
  return status;
}

namespace {

bool IsQuestionControl(const ControlInfo &control, IfrOpcode *question) {
  if (control.QuestionOpcode == nullptr) return false;
  const std::span<const UINT8> package = FindPackageOfOpcode(control.QuestionOpcode);
  if (package.empty()) return false;
  *question = IfrOpcode(package, static_cast<UINTN>(control.Question() - package.data()));
  return question->IsQuestion();
}

// Whether the current cache holds the question's bytes.
bool HasCurrentValue(const ControlInfo &control, const IfrOpcode &question) {
  const VariableInfo *info = SetupVariableInfo(control.VariableIndex);
  const VariableCacheEntry *entry = gVariableCache.Entry(control.VariableIndex);
  if (info == nullptr || entry == nullptr || entry->Buffer == nullptr || entry->Size == 0) return false;
  if ((info->Flags & variable_flags::kNameValue) != 0) return true;
  return entry->Size > question.U16(ifr_offset::kVarStoreInfo);
}

}  // namespace

FormTableTotals CountLoadedForms(EFI_HII_HANDLE handle) {
  FormTableTotals totals;
  for (UINT32 i = 0; gFormSetList != nullptr && i + 1 < gFormSetCount; ++i)
    if (gFormSetList[i].Package != nullptr && (handle == nullptr || gFormSetList[i].HiiHandle == handle))
      ++totals.FormSets;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(p, &page)) || !page->HasHandle() || (handle != nullptr && page->Handle() != handle))
      continue;
    ++totals.Pages;
    for (UINT32 c = 0; c < page->ControlCount; ++c) {
      const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
      IfrOpcode question;
      if (control == nullptr || !IsQuestionControl(*control, &question)) continue;
      ++totals.Questions;
      const VariableInfo *info = SetupVariableInfo(control->VariableIndex);
      if (control->VariableIndex == kNoVariable || info == nullptr ||
          (info->Flags & variable_flags::kPrivateValue) != 0)
        continue;
      const bool hasValue = HasCurrentValue(*control, question);
      // A UEFI variable that storage does not hold yet has no value to show.
      if (!hasValue && IsEfiVariableStorage(control->VariableIndex)) continue;
      ++totals.Stored;
      if (hasValue) ++totals.WithValues;
    }
  }
  return totals;
}

bool IsSetupClassFormSet(const FormSetEntry &entry) {
  const IfrOpcode formSet(entry.PackageBytes(), sizeof(UINT32));
  return (formSet.U8(offsetof(IfrFormSet, Flags)) & kIfrFormSetClassCountMask) != 0 &&
         formSet.Guid(ifr_offset::kFormSetClassGuids) == kHiiPlatformSetupFormSetGuid &&
         !(formSet.Guid(offsetof(IfrFormSet, Guid)) == kHiiDriverHealthFormSetGuid);
}

void ApplyLoadedControlDefaults(UINT32 oldVariableCount) {
  if (!gVariableCache.Exists()) return;
  GrowBuffer defaults;
  for (UINT32 p = 0; p < GetPageCount(); ++p) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(p, &page)) || !page->HasHandle()) continue;
    for (UINT32 c = 0; c < page->ControlCount; ++c) {
      const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[c]);
      if (control == nullptr || control->QuestionOpcode == nullptr || control->ValueWidthCopy == 0 ||
          control->VariableIndex == kNoVariable)
        continue;
      const ControlDefault entry{control->VariableIndex, GetQuestionVarOffset(*control), control->ValueWidthCopy,
                                 control->ManufacturingDefault(), control->StandardDefault()};
      if (!defaults.Append(&entry, sizeof(entry))) return;
    }
  }
  ApplyPageControlDefaults(std::span<const ControlDefault>(reinterpret_cast<const ControlDefault *>(defaults.Data()),
                                                           defaults.Size() / sizeof(ControlDefault)),
                           oldVariableCount);
}

void TraceLoadedForms() {
  for (UINT32 i = 0; gFormSetList != nullptr && i + 1 < gFormSetCount; ++i) {
    const FormSetEntry &entry = gFormSetList[i];
    if (entry.Package == nullptr) continue;
    const IfrOpcode formSet(entry.PackageBytes(), sizeof(UINT32));
    const EFI_GUID guid = formSet.Guid(offsetof(IfrFormSet, Guid));
    if (!IsSetupClassFormSet(entry)) {
      const EFI_GUID classGuid = formSet.Guid(ifr_offset::kFormSetClassGuids);
      PoolPtr<CHAR16> title(
          GetHiiStringCopy(entry.HiiHandle, formSet.U16(offsetof(IfrFormSet, FormSetTitle)), nullptr));
      DebugTrace(0, "Foyer: formset %g passed over: class %g is not the setup class (%s)\n", &guid, &classGuid,
                 title ? title.get() : u"");
      continue;
    }
    const FormTableTotals totals = CountLoadedForms(entry.HiiHandle);
    DebugTrace(0, "Foyer: formset %g class %d: %d pages, %d questions, %d stored, %d with values\n", &guid, entry.Class,
               totals.Pages, totals.Questions, totals.Stored, totals.WithValues);
  }
  const FormTableTotals totals = CountLoadedForms();
  DebugTrace(0, "Foyer: forms loaded: %d formsets, %d pages, %d questions\n", totals.FormSets, totals.Pages,
             totals.Questions);
}
