#include "engine/forms/varstores/varstores.h"

#include "engine/core/util/hii_strings.h"
#include "engine/forms/ifr/grow_buffer.h"
#include "engine/forms/ifr/working_tables.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

struct VarStoreBinding {
  UINT16 VarStoreId = 0;
  UINT32 VariableIndex = 0;
  EFI_HII_HANDLE Handle = nullptr;
};

struct RefEntry {
  UINT16 FormId = 0;
  UINT16 ParentPage = 0;
  UINT16 PageIndex = 0;
};

GrowBuffer gBindings;
GrowBuffer gRefTable;
constexpr UINTN kMaximumNameLength = 40;

UINT32 BindingCount() { return static_cast<UINT32>(gBindings.Size() / sizeof(VarStoreBinding)); }
VarStoreBinding *Binding(UINT32 i) { return reinterpret_cast<VarStoreBinding *>(gBindings.Data()) + i; }
UINT32 RefCount() { return static_cast<UINT32>(gRefTable.Size() / sizeof(RefEntry)); }
RefEntry *Ref(UINT32 i) { return reinterpret_cast<RefEntry *>(gRefTable.Data()) + i; }

bool NamesEqual(const CHAR16 *a, const CHAR16 *b) {
  for (UINTN i = 0; i < kMaximumNameLength; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// The ASCII name that ends a VARSTORE or VARSTORE_EFI, widened; bounded by
// the opcode and by the record's room.
void ReadAsciiName(const IfrOpcode &op, UINTN offset, CHAR16 *name) {
  for (UINTN i = 0; i + 1 < kMaximumNameLength && op.Has(offset + i, 1); ++i) {
    const UINT8 c = op.U8(offset + i);
    if (c == 0) break;
    name[i] = c;
  }
}

bool IsEfiVariableIndex(UINT32 index, const VariableInfo &info) {
  if ((info.Flags & variable_flags::kEfiVariable) != 0) return true;
  return (index >= 1 && index <= 15) || (index >= 22 && index <= 25) || (index >= 47 && index <= 54);
}

UINT64 HandleValue(EFI_HII_HANDLE handle) { return reinterpret_cast<UINT64>(handle); }

}  // namespace

EFI_STATUS AddVarStore(const IfrOpcode &op, EFI_HII_HANDLE handle) {
  VariableInfo record{};
  UINT16 varStoreId = 0;
  UINT16 size = 0;
  UINT32 flags = 0;
  switch (op.Op()) {
    case IfrOp::VarStore:
      if (!op.Has(0, sizeof(IfrVarStore))) return EFI_VOLUME_CORRUPTED;
      record.VendorGuid = op.Guid(offsetof(IfrVarStore, Guid));
      varStoreId = op.U16(offsetof(IfrVarStore, VarStoreId));
      size = op.U16(offsetof(IfrVarStore, Size));
      ReadAsciiName(op, sizeof(IfrVarStore), record.Name);
      break;
    case IfrOp::VarStoreNameValue:
      if (!op.Has(0, sizeof(IfrVarStoreNameValue))) return EFI_VOLUME_CORRUPTED;
      varStoreId = op.U16(offsetof(IfrVarStoreNameValue, VarStoreId));
      record.VendorGuid = op.Guid(offsetof(IfrVarStoreNameValue, Guid));
      flags = variable_flags::kNameValue;
      break;
    case IfrOp::VarStoreEfi:
      if (!op.Has(0, sizeof(IfrVarStoreEfi))) return EFI_VOLUME_CORRUPTED;
      varStoreId = op.U16(offsetof(IfrVarStoreEfi, VarStoreId));
      record.VendorGuid = op.Guid(offsetof(IfrVarStoreEfi, Guid));
      record.Attributes = op.U32(offsetof(IfrVarStoreEfi, Attributes));
      size = op.U16(offsetof(IfrVarStoreEfi, Size));
      ReadAsciiName(op, sizeof(IfrVarStoreEfi), record.Name);
      flags = variable_flags::kEfiVariable;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }

  const UINT64 owner = HandleValue(handle);
  UINT32 taken = 0;
  bool found = false;
  for (UINT32 i = 0; i < gWorkingTables.VariableCount() && !found; ++i) {
    VariableInfo &info = *gWorkingTables.Variable(i);
    if (!(info.VendorGuid == record.VendorGuid)) continue;
    if (op.Op() == IfrOp::VarStoreNameValue) {
      // Only a name/value store of this same formset is reused, so that a
      // buffer or EFI variable of the GUID keeps its name.
      found = (info.Flags & variable_flags::kNameValue) != 0 && info.HiiHandle == owner;
    } else if (NamesEqual(info.Name, record.Name)) {
      found = info.HiiHandle == owner || i == 0 || IsEfiVariableIndex(i, info) ||
              (info.HiiHandle == 0 && info.Size == size);
    }
    if (found) taken = i;
  }

  UINT32 index = 0;
  if (found) {
    VariableInfo &info = *gWorkingTables.Variable(taken);
    info.HiiHandle = owner;
    info.VarStoreId = varStoreId;
    info.Flags = flags;
    if (op.Op() != IfrOp::VarStoreNameValue) info.Size = size;
    index = taken;
  } else {
    record.VarStoreId = varStoreId;
    record.Flags = flags;
    record.HiiHandle = owner;
    record.Size = size;
    if (!AddVariableInfo(record, &index)) return EFI_OUT_OF_RESOURCES;
  }
  const VarStoreBinding binding{varStoreId, index, handle};
  return gBindings.Append(&binding, sizeof(binding)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

UINT32 BindQuestionVarStore(UINT16 varStoreId, EFI_HII_HANDLE handle, const IfrOpcode &question, UINT16 width) {
  const UINT16 varStoreInfo = question.U16(ifr_offset::kVarStoreInfo);
  for (UINT32 b = 0; varStoreId != 0 && b < BindingCount(); ++b) {
    const VarStoreBinding &binding = *Binding(b);
    if (binding.VarStoreId != varStoreId || binding.Handle != handle) continue;
    VariableInfo *store = gWorkingTables.Variable(binding.VariableIndex);
    if (store == nullptr) break;
    if ((store->Flags & variable_flags::kNameValue) == 0) return binding.VariableIndex;
    // A name/value store holds one variable per name.
    if (store->NameStringId == 0 || store->NameStringId == varStoreInfo) {
      store->NameStringId = varStoreInfo;
      store->Size = width;
      return binding.VariableIndex;
    }
    for (UINT32 i = 0; i < gWorkingTables.VariableCount(); ++i) {
      const VariableInfo &other = *gWorkingTables.Variable(i);
      if ((other.Flags & variable_flags::kNameValue) != 0 && other.HiiHandle == store->HiiHandle &&
          other.VarStoreId == varStoreId && other.NameStringId == varStoreInfo)
        return i;
    }
    VariableInfo copy = *store;
    ZeroMem(copy.Name, sizeof(copy.Name));
    copy.NameStringId = varStoreInfo;
    copy.Size = width;
    UINT32 index = 0;
    return AddVariableInfo(copy, &index) ? index : kNoVariable;
  }
  // No storage: a private value that only the caches hold.
  if (width == 0) return kNoVariable;
  VariableInfo own{};
  own.Flags = variable_flags::kPrivateValue | variable_flags::kCacheOnly | variable_flags::kNeverWritten;
  own.HiiHandle = HandleValue(handle);
  own.VarStoreId = question.U16(ifr_offset::kQuestionId);
  own.Size = width;
  UINT32 index = 0;
  return AddVariableInfo(own, &index) ? index : kNoVariable;
}

void FreeVarStoreBindings() { gBindings.Free(); }

bool FindFormSetSetupVariable(const EFI_GUID &guid, UINT32 *index) {
  for (UINT32 i = 0; i < gWorkingTables.VariableCount(); ++i) {
    const VariableInfo &info = *gWorkingTables.Variable(i);
    if (info.VendorGuid == guid && (NamesEqual(info.Name, u"Setup") || NamesEqual(info.Name, u"setup"))) {
      *index = i;
      return true;
    }
  }
  return false;
}

namespace {

RefEntry *FindRef(UINT16 formId) {
  for (UINT32 i = 0; i < RefCount(); ++i)
    if (Ref(i)->FormId == formId) return Ref(i);
  return nullptr;
}

bool AddRef(UINT16 formId, UINT16 parent, UINT16 page) {
  const RefEntry entry{formId, parent, page};
  return gRefTable.Append(&entry, sizeof(entry));
}

}  // namespace

EFI_STATUS BuildRefTable(std::span<const UINT8> package, UINT16 firstPageIndex) {
  gRefTable.Free();
  UINT16 formCount = 0;
  UINT16 currentPage = 0;
  UINT16 firstFormId = 0;
  bool haveFirst = false;
  for (IfrOpcode op(package, sizeof(UINT32)); op.Valid(); op = op.Next()) {
    if (op.Op() == IfrOp::Form || op.Op() == IfrOp::FormMap) {
      const UINT16 formId = op.U16(offsetof(IfrForm, FormId));
      currentPage = static_cast<UINT16>(firstPageIndex + formCount++);
      if (!haveFirst) firstFormId = formId, haveFirst = true;
      if (RefEntry *entry = FindRef(formId)) {
        entry->PageIndex = currentPage;
      } else if (!AddRef(formId, 0, currentPage)) {
        return EFI_OUT_OF_RESOURCES;
      }
    } else if (op.Op() == IfrOp::Ref && op.Has(offsetof(IfrRef, FormId), sizeof(UINT16))) {
      const UINT16 target = op.U16(offsetof(IfrRef, FormId));
      if (target == 0) continue;
      RefEntry *entry = FindRef(target);
      if (entry == nullptr) {
        if (!AddRef(target, currentPage, 0)) return EFI_OUT_OF_RESOURCES;
        continue;
      }
      if ((haveFirst && target == firstFormId) || entry->PageIndex == currentPage) continue;
      entry->ParentPage = currentPage;
    }
  }
  // Parent chains that loop are cut at the formset's first page.
  for (UINT32 i = 0; i < RefCount(); ++i) {
    UINT16 page = Ref(i)->ParentPage;
    for (UINT32 steps = 0; page != 0 && page != firstPageIndex; ++steps) {
      if (steps > RefCount()) {
        Ref(i)->ParentPage = firstPageIndex;
        break;
      }
      page = FindParentOfPage(page);
    }
  }
  return EFI_SUCCESS;
}

UINT16 FindPageOfForm(UINT16 formId) {
  const RefEntry *entry = FindRef(formId);
  return entry != nullptr ? entry->PageIndex : 0;
}

UINT16 FindParentOfPage(UINT16 pageIndex) {
  for (UINT32 i = 0; i < RefCount(); ++i)
    if (Ref(i)->PageIndex == pageIndex) return Ref(i)->ParentPage;
  return 0;
}

void FreeRefTable() { gRefTable.Free(); }
