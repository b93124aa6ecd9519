#include "engine/forms/formsets/prebuilt_pages.h"

#include "engine/core/variable_cache.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/ifr/ifr_parser.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "engine/forms/ifr/working_tables.h"
#include "engine/forms/varstores/refresh_events.h"
#include "platform/byte_reader.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kRootPackageHead = 27;  // package header and the FORM_SET area
constexpr UINTN kRootFormSetGuidOffset = 6;
constexpr UINT8 kRefLength = 15;
constexpr UINTN kExtraRootLinkSlots = 9;
constexpr UINT32 kRootLinkWithGap = 7;  // the eighth link follows two empty entries
constexpr UINT8 kFormsPackageType = 2;

constexpr EFI_GUID kBoardFormSetGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr ExtraRootLink kExtraRootLinks[] = {
    {kBoardFormSetGuid, 0x2712, nullptr}, {kBoardFormSetGuid, 0x2713, nullptr}, {kBoardFormSetGuid, 0x2718, nullptr},
    {kBoardFormSetGuid, 0x2719, nullptr}, {kBoardFormSetGuid, 0x271C, nullptr}, {kBoardFormSetGuid, 0x271E, nullptr},
    {kBoardFormSetGuid, 0x2720, nullptr}, {kBoardFormSetGuid, 0x2721, nullptr},
};

UINT8 *gRootLinkOpcodes = nullptr;  // kExtraRootLinkSlots REF opcodes
UINT32 gRootLinkOpcodesUsed = 0;

// The blob's bytes from a pointer into it on.
std::span<const UINT8> BlobFrom(const UINT8 *at) {
  if (gSetupDataSection == nullptr || at == nullptr || at < gSetupDataSection) return {};
  const UINT8 *end = gSetupDataSection + gSetupDataSectionSize;
  return at < end ? std::span<const UINT8>(at, static_cast<UINTN>(end - at)) : std::span<const UINT8>{};
}

const PageInfo *BlobPage(UINT32 index) {
  const std::span<const UINT8> table = BlobFrom(gSetupDataPageTable);
  ByteReader in(table.data(), table.size());
  const UINT32 count = in.U32();
  if (!in.Ok() || index >= count) return nullptr;
  in.Seek(sizeof(UINT32) * (1 + UINTN{index}));
  const UINT32 offset = in.U32();
  const std::span<const UINT8> page = BlobFrom(gSetupDataBlob + offset);
  if (!in.Ok() || page.size() < sizeof(PageInfo)) return nullptr;
  const auto *record = reinterpret_cast<const PageInfo *>(page.data());
  if ((page.size() - sizeof(PageInfo)) / sizeof(UINT32) < record->ControlCount) return nullptr;
  return record;
}

const SetupDataControlRecord *BlobControl(UINT32 offset, UINTN *size) {
  if (offset == 0) return nullptr;
  const std::span<const UINT8> at = BlobFrom(gSetupDataControlTable + offset);
  if (at.size() < sizeof(ControlInfo)) return nullptr;
  const auto *control = reinterpret_cast<const ControlInfo *>(at.data());
  *size = ControlRecordSize(control->ValueWidthCopy, control->DefaultCount);
  return *size <= at.size() ? reinterpret_cast<const SetupDataControlRecord *>(at.data()) : nullptr;
}

UINT32 RecordedPackageLength(UINT16 formSetIndex) {
  if (formSetIndex == 0) return 0;
  const std::span<const UINT8> lengths = BlobFrom(gFormSetPackageLengths);
  ByteReader in(lengths.data(), lengths.size());
  in.Seek(2 * sizeof(UINT32) * (UINTN{formSetIndex} - 1));
  const UINT32 length = in.U32();
  return in.Ok() ? length : 0;
}

EFI_GUID FormSetGuidOf(const FormSetEntry &entry) {
  return IfrOpcode(entry.PackageBytes(), sizeof(UINT32)).Guid(offsetof(IfrFormSet, Guid));
}

bool PackageHoldsForm(const FormSetEntry &entry, UINT16 formId) {
  for (IfrOpcode op(entry.PackageBytes(), sizeof(UINT32)); op.Valid(); op = op.Next())
    if ((op.Op() == IfrOp::Form || op.Op() == IfrOp::FormMap) && op.U16(offsetof(IfrForm, FormId)) == formId)
      return true;
  return false;
}

void WriteRef(UINT8 *at, UINT16 prompt, UINT16 help) {
  ZeroMem(at, kRefLength);
  at[0] = static_cast<UINT8>(IfrOp::Ref);
  at[1] = kRefLength;
  CopyMem(at + ifr_offset::kPrompt, &prompt, sizeof(prompt));
  CopyMem(at + ifr_offset::kHelp, &help, sizeof(help));
}

// The synthetic root package: header, FORM_SET area with the blob's GUID,
// then one REF per page that may be linked from the root page.
UINT8 *MakeRootPackage(UINT32 pages) {
  const UINTN size = kRootPackageHead + kRefLength * UINTN{pages};
  auto *package = static_cast<UINT8 *>(AllocateZeroPool(size));
  if (package == nullptr) return nullptr;
  const UINT32 header = static_cast<UINT32>(size) | UINT32{kFormsPackageType} << 24;
  CopyMem(package, &header, sizeof(header));
  package[sizeof(UINT32)] = static_cast<UINT8>(IfrOp::FormSet);
  package[sizeof(UINT32) + 1] = kRootPackageHead - sizeof(UINT32);
  const auto *blob = reinterpret_cast<const SetupDataHeader *>(gSetupDataBlob);
  if (BlobFrom(gSetupDataBlob).size() >= sizeof(SetupDataHeader))
    CopyMem(package + kRootFormSetGuidOffset, &blob->FormSetGuid, sizeof(EFI_GUID));
  return package;
}

// A link from the root page to page j of a bound formset.
bool AddExtraRootLink(const PageInfo &page, UINT32 index) {
  if (gRootLinkOpcodesUsed >= kExtraRootLinkSlots) return true;
  const SetupDataFormSetRecord *record = gWorkingTables.FormSet(page.FormSetIndex);
  if (record == nullptr) return true;
  bool listed = false;
  for (const ExtraRootLink &row : kExtraRootLinks)
    if (row.FormId == page.FormId && (row.Handle == nullptr || row.Handle == page.Handle()) &&
        row.FormSetGuid == record->FormSetGuid) {
      listed = true;
      break;
    }
  if (!listed) return true;
  UINT8 *ref = gRootLinkOpcodes + kRefLength * gRootLinkOpcodesUsed++;
  WriteRef(ref, page.Title, 0);
  ControlInfo link{};
  link.HiiHandle = page.HiiHandle;
  link.VariableIndex = kNoVariable;
  link.ControlType = control_type::kLink;
  link.DestinationPage = static_cast<UINT16>(index);
  link.Flags = control_flags::kValid;
  link.QuestionOpcode = ref;
  link.Prompt = page.Title;
  const UINT32 offset = AppendControlInfo(&link, sizeof(link));
  const UINT32 empty = 0;
  bool ok = offset != 0 && gWorkingTables.RootControls.Append(&empty, sizeof(empty));
  if (gRootLinkCount == kRootLinkWithGap) ok = ok && gWorkingTables.RootControls.Append(&empty, sizeof(empty));
  ++gRootLinkCount;
  return ok && gWorkingTables.RootControls.Append(&offset, sizeof(offset));
}

// Blob rows write 0 both for "Setup" and for no storage. A private value
// never takes index 0, so 0 is "Setup" exactly when the question binds a
// varstore by id; anything else, or a row whose formset is absent, has none.
UINT32 LoadedVariableIndex(UINT32 stored, const IfrOpcode &question) {
  if (stored != 0) return stored;
  return QuestionBindsVarStore(question) && question.U16(ifr_offset::kVarStoreId) != 0 ? 0 : kNoVariable;
}

// Copies a prebuilt control, bound to the entry when the page has one.
UINT32 BindControl(const SetupDataControlRecord &stored, UINTN size, const FormSetEntry *entry, UINT64 handle) {
  PoolPtr<UINT8> copy(static_cast<UINT8 *>(AllocateCopyPool(size, &stored)));
  if (!copy) return 0;
  auto *control = reinterpret_cast<ControlInfo *>(copy.get());
  const UINT64 question = stored.QuestionOffset;
  const INT64 condition = static_cast<INT64>(stored.ConditionOffset);
  control->QuestionOpcode = nullptr;
  control->ConditionOpcode = nullptr;
  if (entry != nullptr) {
    const std::span<const UINT8> package = entry->PackageBytes();
    control->HiiHandle = handle;
    if (question != 0 && question < package.size()) control->QuestionOpcode = package.data() + question;
    if (condition != 0) {
      const INT64 base = question != 0 ? static_cast<INT64>(question) : 0;
      const INT64 at = base + condition;
      if (at > 0 && static_cast<UINT64>(at) < package.size()) control->ConditionOpcode = package.data() + at;
    }
    const IfrOpcode op = control->QuestionOpcode != nullptr
                             ? IfrOpcode(package, static_cast<UINTN>(control->Question() - package.data()))
                             : IfrOpcode();
    control->VariableIndex = LoadedVariableIndex(control->VariableIndex, op);
    if (op.Valid() && op.Op() == IfrOp::CheckBox) control->ControlType = GetCheckboxControlType(op);
    if ((control->Flags & control_flags::kRefreshId) != 0) CreateRefreshIdEvent(*control);
    // "Setup" keeps the owner the blob gives it; the board's other stores
    // take the handle of the formset that now serves them.
    VariableInfo *variable = gWorkingTables.Variable(control->VariableIndex);
    if (variable != nullptr && control->VariableIndex != setup_index::kSetup && variable->HiiHandle == 0)
      variable->HiiHandle = handle;
  } else {
    control->VariableIndex = LoadedVariableIndex(control->VariableIndex, IfrOpcode());
  }
  return AppendControlInfo(copy.get(), size);
}

}  // namespace

bool IsSetupDataFormSet(const EFI_GUID &guid) {
  const UINT32 pages = SetupDataPageCount();
  for (UINT32 j = 1; j < pages; ++j) {
    const PageInfo *page = BlobPage(j);
    const SetupDataFormSetRecord *record = page != nullptr ? GetFormSetRecord(page->FormSetIndex) : nullptr;
    if (record != nullptr && record->FormSetGuid == guid) return true;
  }
  return false;
}

UINT32 FindFormSetOfForm(const SetupDataFormSetRecord &record, UINT16 formId) {
  const UINT32 root = gFormSetCount > 0 ? gFormSetCount - 1 : 0;
  for (UINT32 i = 0; i < root; ++i) {
    const FormSetEntry &entry = gFormSetList[i];
    if (entry.Package != nullptr && entry.Class == record.Class && entry.SubClass == record.SubClass &&
        FormSetGuidOf(entry) == record.FormSetGuid && PackageHoldsForm(entry, formId))
      return i;
  }
  return root;
}

void FreeRootLinkOpcodes() {
  FreePoolAndNull(gRootLinkOpcodes);
  gRootLinkOpcodesUsed = 0;
}

EFI_STATUS BindSetupDataPages() {
  gWorkingTables.Free();
  for (UINT32 i = 0; i < SetupVariableCount(); ++i) {
    const VariableInfo *info = SetupVariableInfo(i);
    VariableInfo empty{};
    if (!gWorkingTables.Variables.Append(info != nullptr ? info : &empty, sizeof(VariableInfo)))
      return EFI_OUT_OF_RESOURCES;
  }
  for (UINT32 i = 0; i < GetFormSetRecordCount(); ++i)
    if (!gWorkingTables.FormSets.Append(GetFormSetRecord(i), sizeof(SetupDataFormSetRecord)))
      return EFI_OUT_OF_RESOURCES;

  const UINT32 pages = SetupDataPageCount();
  FormSetEntry &rootSlot = gFormSetList[gFormSetCount - 1];
  FreePoolAndNull(rootSlot.Package);
  rootSlot.Package = MakeRootPackage(pages);
  FreeRootLinkOpcodes();
  gRootLinkOpcodes = static_cast<UINT8 *>(AllocateZeroPool(kRefLength * kExtraRootLinkSlots));
  if (rootSlot.Package == nullptr || gRootLinkOpcodes == nullptr) return EFI_OUT_OF_RESOURCES;

  // The root page's links: one REF per page without parent whose formset is here.
  UINT32 rank = 0;
  for (UINT32 j = 1; j < pages; ++j) {
    const PageInfo *page = BlobPage(j);
    if (page == nullptr || page->ParentPage != 0) continue;
    const SetupDataFormSetRecord *record = GetFormSetRecord(page->FormSetIndex);
    UINT8 *ref = rootSlot.Package + kRootPackageHead + kRefLength * UINTN{rank++};
    ++gRootLinkCount;
    const UINT32 index = record != nullptr ? FindFormSetOfForm(*record, page->FormId) : gFormSetCount - 1;
    if (index + 1 >= gFormSetCount) continue;
    const FormSetEntry &entry = gFormSetList[index];
    const IfrOpcode formSet(entry.PackageBytes(), sizeof(UINT32));
    WriteRef(ref, formSet.U16(offsetof(IfrFormSet, FormSetTitle)), formSet.U16(offsetof(IfrFormSet, Help)));
  }

  for (UINT32 j = 0; j < pages; ++j) {
    const PageInfo *stored = BlobPage(j);
    if (stored == nullptr) return EFI_VOLUME_CORRUPTED;
    PageInfo page = *stored;
    page.HiiHandle = 0;
    page.PageIndex = static_cast<UINT16>(j);
    const FormSetEntry *entry = nullptr;
    if (j == 0) {
      entry = &rootSlot;
    } else if (const SetupDataFormSetRecord *record = GetFormSetRecord(page.FormSetIndex)) {
      const UINT32 index = FindFormSetOfForm(*record, page.FormId);
      if (index + 1 < gFormSetCount) {
        FormSetEntry &found = gFormSetList[index];
        // A formset changed since the build is parsed from its IFR; its
        // prebuilt pages stay as absent pages so that indices hold.
        if (RecordedPackageLength(page.FormSetIndex) == found.PackageBytes().size()) {
          found.Parsed = 1;
          entry = &found;
          page.HiiHandle = reinterpret_cast<UINT64>(found.HiiHandle);
        }
      }
    }
    PoolPtr<UINT32> controls = PoolPtr<UINT32>::AllocateZero(sizeof(UINT32) * (UINTN{page.ControlCount} + 1));
    if (!controls) return EFI_OUT_OF_RESOURCES;
    for (UINT32 c = 0; c < page.ControlCount; ++c) {
      UINTN size = 0;
      const SetupDataControlRecord *control = BlobControl(stored->ControlOffsets()[c], &size);
      if (control == nullptr) continue;
      if (j == 0) {
        // Root links point at their REF in the root package and open the bound formset.
        PoolPtr<UINT8> copy(static_cast<UINT8 *>(AllocateCopyPool(size, control)));
        if (!copy) return EFI_OUT_OF_RESOURCES;
        auto *link = reinterpret_cast<ControlInfo *>(copy.get());
        link->Flags &= ~control_flags::kValid;
        link->VariableIndex = kNoVariable;
        link->QuestionOpcode = link->ConditionOpcode = nullptr;
        const UINT64 at = control->QuestionOffset;
        if (at >= kRootPackageHead && at + kRefLength <= rootSlot.PackageBytes().size() &&
            rootSlot.Package[at] == static_cast<UINT8>(IfrOp::Ref)) {
          link->QuestionOpcode = rootSlot.Package + at;
          const PageInfo *target = BlobPage(link->DestinationPage);
          const SetupDataFormSetRecord *record = target != nullptr ? GetFormSetRecord(target->FormSetIndex) : nullptr;
          const UINT32 index = record != nullptr ? FindFormSetOfForm(*record, target->FormId) : gFormSetCount - 1;
          if (index + 1 < gFormSetCount) link->HiiHandle = reinterpret_cast<UINT64>(gFormSetList[index].HiiHandle);
        }
        controls.get()[c] = AppendControlInfo(copy.get(), size);
      } else {
        controls.get()[c] = BindControl(*control, size, entry, page.HiiHandle);
      }
    }
    if (!AppendPageInfo(page, controls.get())) return EFI_OUT_OF_RESOURCES;
    if (j != 0 && page.HiiHandle != 0 && !AddExtraRootLink(page, j)) return EFI_OUT_OF_RESOURCES;
  }
  if (pages == 0) {
    const PageInfo root{};
    if (!AppendPageInfo(root, nullptr)) return EFI_OUT_OF_RESOURCES;
  }
  rootSlot.HiiHandle = gFormSetCount > 1 ? gFormSetList[0].HiiHandle : nullptr;
  return EFI_SUCCESS;
}
