// The tables every part of the setup works on: pages (PageInfo, listed by
// the page list), controls (ControlInfo, in gControlData) and variables
// (VariableInfo, engine/core/setup_data.h), and the loaded formsets
// (FormSetEntry). The setup-data blob carries prebuilt pages and controls
// in the row layouts below; the loader copies and binds them, and the IFR
// parser makes the same records for every other formset.
//
// Page list: u32 count, then count u32 offsets added to gSetupDataBlob (the
// page base: the blob before a load, the merged page buffer after it).
// Page 0 is the root page of links. A page is a 32-byte PageInfo followed by
// ControlCount u32 offsets of control records, counted from gControlData;
// offset 0 is an empty entry (a gap on the page). Control records start on
// 8-byte boundaries.
//
// Blob rows (written by tools/setupdata, read by the loader):
//   page    = PageInfo with HiiHandle 0, then max(count, 1) u32 offsets
//             counted from the blob's control table (at least 40 bytes).
//   control = SetupDataControlRecord: a ControlInfo whose two opcode fields
//             hold offsets: the question's from the start of its formset's
//             forms package (package header included), the condition's
//             as the signed distance from the question opcode (condition
//             minus question, two's complement, so mostly negative; from
//             the package start when there is no question); 0 means none.
//             The value area follows as in ControlInfo. The variable
//             index 0 stands for "Setup" when the question binds a
//             varstore by id and for no storage otherwise; the loader
//             gives the latter kNoVariable. The control table
//             opens with 64 zero bytes so that offset 0 stays the empty
//             entry. A root-page link (type 30) holds, as its question, the
//             offset of its REF in the loader's package of root links.
#pragma once

#include <span>

#include "engine/core/setup_data.h"
#include "platform/uefi/types.h"

namespace page_flags {
inline constexpr UINT32 kNotTopLevel = 0x01;     // not offered as a top-level page
inline constexpr UINT32 kModal = 0x10;           // MODAL_TAG in the form
inline constexpr UINT32 kDynamicTop = 0x20;      // top page of a formset the blob does not cover
inline constexpr UINT32 kStandardMethod = 0x40;  // FORM_MAP with the standard form method
}  // namespace page_flags

// The page handle of a withdrawn page whose slot waits for reuse.
inline constexpr UINT64 kWithdrawnPageHandle = 0xFFFF;
// A control or link with no destination page.
inline constexpr UINT16 kNoDestinationPage = 0xFFFF;

#pragma pack(push, 1)
struct PageInfo {
  UINT64 HiiHandle;  // 0: root page, formset absent; kWithdrawnPageHandle: withdrawn
  UINT16 FormSetIndex;
  UINT16 FormId;
  UINT16 Reserved0;
  UINT16 Title;
  UINT16 PageIndex;
  UINT16 ParentPage;
  UINT32 Flags;  // page_flags
  UINT32 Reserved1;
  UINT32 ControlCount;

  // The control offsets that follow the header.
  UINT32 *ControlOffsets() { return reinterpret_cast<UINT32 *>(this + 1); }
  const UINT32 *ControlOffsets() const { return reinterpret_cast<const UINT32 *>(this + 1); }
  EFI_HII_HANDLE Handle() const { return reinterpret_cast<EFI_HII_HANDLE>(HiiHandle); }
  // A page that belongs to a loaded formset (neither root, absent nor withdrawn).
  bool HasHandle() const { return HiiHandle != 0 && HiiHandle != kWithdrawnPageHandle; }
};
#pragma pack(pop)
static_assert(sizeof(PageInfo) == 32);

// Bytes of a page record with count controls, as stored in the blob.
constexpr UINTN PageRecordSize(UINT32 count) { return sizeof(PageInfo) + 4 * UINTN{count > 1 ? count : 1} + 4; }

// ControlType values.
namespace control_type {
inline constexpr UINT16 kLink = 1;          // REF
inline constexpr UINT16 kSpecialValue = 2;  // from the blob only
inline constexpr UINT16 kText = 3;
inline constexpr UINT16 kDate = 4;
inline constexpr UINT16 kTime = 5;
inline constexpr UINT16 kOneOf = 6;
inline constexpr UINT16 kSubtitle = 8;
inline constexpr UINT16 kInconsistentIf = 9;
inline constexpr UINT16 kCheckBox = 10;
inline constexpr UINT16 kNumeric = 11;
inline constexpr UINT16 kPassword = 13;
inline constexpr UINT16 kDynamicPageLinks = 14;  // from the blob only
inline constexpr UINT16 kOrderedList = 15;
inline constexpr UINT16 kDriverHealthDriver = 16;
inline constexpr UINT16 kDriverHealthController = 17;
inline constexpr UINT16 kString = 19;
inline constexpr UINT16 kNoSubmitIf = 22;
inline constexpr UINT16 kAction = 27;
inline constexpr UINT16 kResetButton = 28;
inline constexpr UINT16 kRule = 29;
inline constexpr UINT16 kBoardLink = 30;  // from the blob only
inline constexpr UINT16 kSwitch = 31;     // CHECKBOX shown as a switch
inline constexpr UINT16 kMask = 0x0FFF;
}  // namespace control_type

// ControlInfo flags.
namespace control_flags {
inline constexpr UINT32 kValid = 0x1;
inline constexpr UINT32 kAccessModeMask = 0x6;  // prebuilt records only
inline constexpr UINT32 kAccessModeShift = 1;
inline constexpr UINT32 kResetRequired = 0x8;
inline constexpr UINT32 kReadOnly = 0x10;
inline constexpr UINT32 kInteractive = 0x20;
inline constexpr UINT32 kDefaultFromExpression = 0x40;
inline constexpr UINT32 kRefreshShift = 8;
inline constexpr UINT32 kRefreshMask = 0xFF00;
inline constexpr UINT32 kRefreshId = 0x10000;
inline constexpr UINT32 kReadWriteExpressions = 0x20000;
}  // namespace control_flags
// Older names that the text controls use.
inline constexpr UINT32 kControlValid = control_flags::kValid;
inline constexpr UINT32 kControlRefreshShift = control_flags::kRefreshShift;
inline constexpr UINT32 kControlRefreshMask = 0xFF;

#pragma pack(push, 1)
struct ControlInfo {
  UINT64 HiiHandle;      // 0 once the formset is withdrawn
  UINT32 VariableIndex;  // kNoVariable when the control has no storage
  UINT16 QuestionId;     // the rule id for a rule
  UINT16 DevicePathString;
  UINT8 DefaultCount;
  UINT8 Reserved0;
  UINT16 TargetQuestion;
  UINT16 ControlType;  // control_type
  UINT16 PageIndex;
  UINT16 DestinationPage;  // kNoDestinationPage unless a link
  UINT16 Reserved1;
  UINT32 Flags;  // control_flags
  UINT16 Help;
  UINT16 Reserved2;
  UINT16 ScopeOpcodeCount;
  UINT16 Reserved3;
  const void *QuestionOpcode;   // inside FormSetEntry::Package; NULL for no-submit-if and inconsistent-if
  const void *ConditionOpcode;  // first opcode of the enclosing condition chain; NULL none
  UINT16 ValueWidth;
  UINT16 ValueWidthCopy;  // sizes are computed from this copy
  UINT16 Prompt;
  UINT16 Reserved4;

  EFI_HII_HANDLE Handle() const { return reinterpret_cast<EFI_HII_HANDLE>(HiiHandle); }
  const UINT8 *Question() const { return static_cast<const UINT8 *>(QuestionOpcode); }
  const UINT8 *Condition() const { return static_cast<const UINT8 *>(ConditionOpcode); }
  UINT16 Type() const { return ControlType & control_type::kMask; }
  // Value area: the manufacturing default, the standard default, then
  // DefaultCount entries of {u16 DefaultId, value}.
  UINT8 *ManufacturingDefault() { return reinterpret_cast<UINT8 *>(this + 1); }
  const UINT8 *ManufacturingDefault() const { return reinterpret_cast<const UINT8 *>(this + 1); }
  UINT8 *StandardDefault() { return ManufacturingDefault() + ValueWidthCopy; }
  const UINT8 *StandardDefault() const { return ManufacturingDefault() + ValueWidthCopy; }
  UINT8 *DefaultEntry(UINT32 index) {
    return ManufacturingDefault() + 2 * UINTN{ValueWidthCopy} + index * (UINTN{ValueWidthCopy} + 2);
  }
  const UINT8 *DefaultEntry(UINT32 index) const {
    return ManufacturingDefault() + 2 * UINTN{ValueWidthCopy} + index * (UINTN{ValueWidthCopy} + 2);
  }
};
#pragma pack(pop)
static_assert(sizeof(ControlInfo) == 64);
static_assert(offsetof(ControlInfo, QuestionOpcode) == 40);
static_assert(offsetof(ControlInfo, ValueWidth) == 56);

// Bytes of a control record (before its padding to 8).
constexpr UINTN ControlRecordSize(UINT16 width, UINT8 defaultCount) {
  return sizeof(ControlInfo) + 2 * UINTN{width} + UINTN{defaultCount} * (UINTN{width} + 2);
}
// Records in gControlData start on this boundary.
inline constexpr UINTN kControlRecordAlignment = 8;

// A control record as the blob stores it: ControlInfo's layout with offsets
// in place of the two opcode pointers.
#pragma pack(push, 1)
struct SetupDataControlRecord {
  UINT8 Head[40];  // ControlInfo bytes 0-39
  UINT64 QuestionOffset;
  UINT64 ConditionOffset;
  UINT8 Tail[8];  // ControlInfo bytes 56-63
};
#pragma pack(pop)
static_assert(sizeof(SetupDataControlRecord) == sizeof(ControlInfo));

// One loaded formset. The last entry of gFormSetList is the root slot,
// whose package is the synthetic package of the root page's links.
struct FormSetEntry {
  UINT8 *Package = nullptr;  // pool copy of the first forms package (header included), owned
  EFI_HII_HANDLE HiiHandle = nullptr;
  UINT16 Class = 0;
  UINT64 PackageListSize = 0;
  UINT8 Parsed = 0;
  UINT16 SubClass = 0;

  // The package's bytes, bounded by its header length; empty without one.
  std::span<const UINT8> PackageBytes() const;
};

// The page list and the control records now in force. Before the first
// load (and after FreeHiiFormData) they are NULL and the accessors below
// read the setup data's own tables.
extern UINT8 *gPageList;
extern UINTN gPageBaseSize;  // bytes from gSetupDataBlob that pages may occupy
extern UINT8 *gControlData;
extern UINTN gControlDataSize;
extern UINTN gControlDataCapacity;

// The loaded formsets, the root slot last, and their handles in that order.
extern FormSetEntry *gFormSetList;
extern UINT32 gFormSetCount;
extern EFI_HII_HANDLE *gHiiHandleList;

// Page and control walking. Pages are indexed from 0 (the root page).
UINT32 GetPageCount();
// EFI_NOT_READY without a page list; EFI_INVALID_PARAMETER past the end.
EFI_STATUS GetPageInfo(UINT32 pageIndex, PageInfo **page);
// Whether the page's form is modal; false for a page that does not exist.
bool IsPageModal(UINT32 pageIndex);
// The record at an offset of gControlData; NULL for 0 or an offset past it.
ControlInfo *GetControlAtOffset(UINT32 offset);
// The control at a place of a page: EFI_NOT_READY without page tables, the
// status of GetPageInfo, EFI_NOT_FOUND when the page has no handle (root,
// absent or withdrawn), EFI_INVALID_PARAMETER for an index past its count;
// an empty entry gives EFI_SUCCESS with NULL.
EFI_STATUS GetPageControl(UINT32 pageIndex, UINT32 controlIndex, ControlInfo **control);
EFI_STATUS GetPageControlCount(UINT32 pageIndex, UINT32 *count);
// The place in the page's control list of its first question control with
// the question id; EFI_NOT_FOUND when it has none.
EFI_STATUS FindControlIndexByQuestion(UINT32 pageIndex, UINT16 questionId, UINT32 *index);

// The formset list (SetupDataFormSetRecord) now in force.
UINT32 GetFormSetRecordCount();
const SetupDataFormSetRecord *GetFormSetRecord(UINT32 index);

// The loaded formset of a handle; NULL when none.
FormSetEntry *FindFormSetEntry(EFI_HII_HANDLE handle);
// The class and subclass of the formset a handle loaded; EFI_INVALID_PARAMETER
// when the handle loaded none.
EFI_STATUS GetFormSetClassByHandle(EFI_HII_HANDLE handle, UINT16 *formSetClass, UINT16 *formSetSubClass);
// The forms package that holds an opcode of a control record, so that its
// reads stay inside it; empty when the opcode lies in none.
std::span<const UINT8> FindPackageOfOpcode(const void *opcode);
