#include "engine/forms/ifr/form_tables.h"

#include "platform/byte_reader.h"
#include "platform/memory.h"

UINT8 *gPageList = nullptr;
UINTN gPageBaseSize = 0;
UINT8 *gControlData = nullptr;
UINTN gControlDataSize = 0;
UINTN gControlDataCapacity = 0;

FormSetEntry *gFormSetList = nullptr;
UINT32 gFormSetCount = 0;
EFI_HII_HANDLE *gHiiHandleList = nullptr;

namespace {

struct Table {
  UINT8 *Base = nullptr;  // what offsets count from
  UINTN Size = 0;
};

UINTN BlobBytesFrom(const UINT8 *pointer) {
  if (gSetupDataSection == nullptr || pointer == nullptr) return 0;
  const UINT8 *end = gSetupDataSection + gSetupDataSectionSize;
  return pointer < end ? static_cast<UINTN>(end - pointer) : 0;
}

Table PageBase() {
  if (gPageList != nullptr) return {gSetupDataBlob, gPageBaseSize};
  return {gSetupDataBlob, BlobBytesFrom(gSetupDataBlob)};
}

UINT8 *PageListStart() { return gPageList != nullptr ? gPageList : gSetupDataPageTable; }

Table ControlTable() {
  if (gPageList != nullptr) return {gControlData, gControlDataSize};
  return {gSetupDataControlTable, BlobBytesFrom(gSetupDataControlTable)};
}

}  // namespace

std::span<const UINT8> FormSetEntry::PackageBytes() const {
  if (Package == nullptr) return {};
  ByteReader in(Package, sizeof(UINT32));
  const UINT32 length = in.U32() & 0x00FFFFFF;
  return {Package, length};
}

UINT32 GetPageCount() {
  const Table base = PageBase();
  UINT8 *list = PageListStart();
  if (list == nullptr || base.Base == nullptr || list < base.Base) return 0;
  ByteReader in(base.Base, base.Size);
  in.Seek(static_cast<UINTN>(list - base.Base));
  const UINT32 count = in.U32();
  return in.Ok() ? count : 0;
}

EFI_STATUS GetPageInfo(UINT32 pageIndex, PageInfo **page) {
  *page = nullptr;
  UINT8 *list = PageListStart();
  if (list == nullptr) return EFI_NOT_READY;
  if (pageIndex >= GetPageCount()) return EFI_INVALID_PARAMETER;
  const Table base = PageBase();
  ByteReader in(base.Base, base.Size);
  in.Seek(static_cast<UINTN>(list - base.Base) + sizeof(UINT32) * (1 + UINTN{pageIndex}));
  const UINT32 offset = in.U32();
  if (!in.Ok() || offset > base.Size || base.Size - offset < sizeof(PageInfo)) return EFI_INVALID_PARAMETER;
  auto *record = reinterpret_cast<PageInfo *>(base.Base + offset);
  if ((base.Size - offset - sizeof(PageInfo)) / sizeof(UINT32) < record->ControlCount) return EFI_INVALID_PARAMETER;
  *page = record;
  return EFI_SUCCESS;
}

ControlInfo *GetControlAtOffset(UINT32 offset) {
  const Table table = ControlTable();
  if (offset == 0 || table.Base == nullptr || offset > table.Size || table.Size - offset < sizeof(ControlInfo))
    return nullptr;
  auto *control = reinterpret_cast<ControlInfo *>(table.Base + offset);
  if (table.Size - offset < ControlRecordSize(control->ValueWidthCopy, control->DefaultCount)) return nullptr;
  return control;
}

EFI_STATUS GetPageControlCount(UINT32 pageIndex, UINT32 *count) {
  *count = 0;
  if (PageListStart() == nullptr) return EFI_NOT_READY;
  PageInfo *page = nullptr;
  const EFI_STATUS status = GetPageInfo(pageIndex, &page);
  if (EFI_ERROR(status)) return status;
  *count = page->ControlCount;
  return EFI_SUCCESS;
}

EFI_STATUS GetPageControl(UINT32 pageIndex, UINT32 controlIndex, ControlInfo **control) {
  *control = nullptr;
  if (PageListStart() == nullptr) return EFI_NOT_READY;
  PageInfo *page = nullptr;
  const EFI_STATUS status = GetPageInfo(pageIndex, &page);
  if (EFI_ERROR(status)) return status;
  if (!page->HasHandle()) return EFI_NOT_FOUND;
  if (controlIndex >= page->ControlCount) return EFI_INVALID_PARAMETER;
  *control = GetControlAtOffset(page->ControlOffsets()[controlIndex]);
  return EFI_SUCCESS;
}

bool IsPageModal(UINT32 pageIndex) {
  PageInfo *page = nullptr;
  return !EFI_ERROR(GetPageInfo(pageIndex, &page)) && (page->Flags & page_flags::kModal) != 0;
}

EFI_STATUS FindControlIndexByQuestion(UINT32 pageIndex, UINT16 questionId, UINT32 *index) {
  UINT32 count = 0;
  if (EFI_ERROR(GetPageControlCount(pageIndex, &count))) return EFI_NOT_FOUND;
  for (UINT32 i = 0; i < count; ++i) {
    ControlInfo *control = nullptr;
    if (EFI_ERROR(GetPageControl(pageIndex, i, &control)) || control == nullptr) continue;
    if (control->QuestionOpcode == nullptr || control->QuestionId != questionId) continue;
    *index = i;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

UINT32 GetFormSetRecordCount() {
  if (gFormSetGuidList == nullptr) return 0;
  UINT32 count = 0;
  CopyMem(&count, gFormSetGuidList, sizeof(count));
  return count;
}

const SetupDataFormSetRecord *GetFormSetRecord(UINT32 index) {
  if (index >= GetFormSetRecordCount()) return nullptr;
  UINT32 first = 0;
  CopyMem(&first, gFormSetGuidList + sizeof(UINT32), sizeof(first));
  return reinterpret_cast<const SetupDataFormSetRecord *>(gFormSetGuidList + first) + index;
}

FormSetEntry *FindFormSetEntry(EFI_HII_HANDLE handle) {
  if (handle == nullptr) return nullptr;
  for (UINT32 i = 0; gFormSetList != nullptr && i + 1 < gFormSetCount; ++i)
    if (gFormSetList[i].HiiHandle == handle && gFormSetList[i].Package != nullptr) return &gFormSetList[i];
  return nullptr;
}

EFI_STATUS GetFormSetClassByHandle(EFI_HII_HANDLE handle, UINT16 *formSetClass, UINT16 *formSetSubClass) {
  const FormSetEntry *entry = FindFormSetEntry(handle);
  if (entry == nullptr) return EFI_INVALID_PARAMETER;
  *formSetClass = entry->Class;
  *formSetSubClass = entry->SubClass;
  return EFI_SUCCESS;
}

std::span<const UINT8> FindPackageOfOpcode(const void *opcode) {
  const auto *address = static_cast<const UINT8 *>(opcode);
  for (UINT32 i = 0; gFormSetList != nullptr && i < gFormSetCount; ++i) {
    const std::span<const UINT8> bytes = gFormSetList[i].PackageBytes();
    if (!bytes.empty() && address >= bytes.data() && address < bytes.data() + bytes.size()) return bytes;
  }
  return {};
}
