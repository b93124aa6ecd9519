#include "engine/forms/ifr/ifr_parser.h"

#include "engine/forms/formsets/dynamic_formsets.h"
#include "engine/forms/formsets/formset_loader.h"
#include "engine/forms/formsets/prebuilt_pages.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/ifr/grow_buffer.h"
#include "engine/forms/ifr/ifr_reader.h"
#include "engine/forms/ifr/working_tables.h"
#include "engine/forms/text/post_boxes.h"
#include "engine/forms/varstores/refresh_events.h"
#include "engine/forms/varstores/varstores.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/uefi/protocols/console.h"

namespace {

constexpr UINTN kPackageHeaderSize = sizeof(UINT32);
constexpr UINT8 kFormsPackageType = 2;
// Values wider than this are cut; an ordered list of 255 u64 entries fits.
constexpr UINT16 kMaximumValueWidth = 2048;
constexpr UINT8 kMaximumDefaults = 0xFF;
constexpr UINT32 kRefreshTicksPerSecond = 5;
constexpr UINT32 kLongestRefreshInterval = 52;
constexpr UINT32 kSlowestRefresh = 0xFF;
constexpr UINT32 kDateTimeRefresh = 5;

struct DefaultValue {
  UINT16 DefaultId = 0;
  UINT16 Width = 0;
  UINT8 Bytes[kMaximumValueWidth] = {};
};

// What one walk of a question's scope gathers.
struct QuestionFacts {
  UINT16 Width = 0;
  UINT16 QuestionWidth = 0;
  UINT32 VariableIndex = kNoVariable;
  UINT32 Flags = control_flags::kValid;
  UINT16 DevicePathString = 0;
  bool HasStandard = false;
  bool HasManufacturing = false;
  bool SawInconsistentIf = false;
  bool SawNoSubmitIf = false;
  bool IsSwitch = false;
  UINT8 ElementSize = 1;
  DefaultValue Standard;
  DefaultValue Manufacturing;
  GrowBuffer Entries;  // DefaultValue records
  UINT32 EntryCount = 0;
};

UINTN ValueSize(IfrType type) {
  switch (type) {
    case IfrType::Uint8:
    case IfrType::Boolean:
      return 1;
    case IfrType::Uint16:
    case IfrType::String:
      return 2;
    case IfrType::Uint32:
      return 4;
    case IfrType::Uint64:
      return 8;
    case IfrType::Time:
      return 3;
    case IfrType::Date:
      return 4;
    default:
      return 0;
  }
}

class FormSetParser {
 public:
  explicit FormSetParser(FormSetEntry &entry) : entry_(entry), package_(entry.PackageBytes()) {}
  EFI_STATUS Run();

 private:
  EFI_STATUS ParseForm(const IfrOpcode &form, UINTN *consumed);
  // Walks [begin, end) of a form: records for statements and conditions.
  // Returns false when an opcode is malformed.
  bool WalkForm(UINTN begin, UINTN end, bool nested, GrowBuffer &controls, UINT16 pageIndex, bool standardMethod);
  bool MakeRecord(const IfrOpcode &op, GrowBuffer &controls, UINT16 pageIndex, bool standardMethod,
                  const UINT8 *condition, bool nested, QuestionFacts &facts);
  void Gather(const IfrOpcode &question, QuestionFacts &facts, bool nested);
  void NameBoundVariable(const IfrOpcode &question, const QuestionFacts &facts);
  void ReadDefault(const IfrOpcode &op, UINT8 type, UINTN valueOffset, DefaultValue &out, UINT16 questionWidth);
  bool AddRootLink();

  FormSetEntry &entry_;
  std::span<const UINT8> package_;
  EFI_GUID formSetGuid_{};
  UINT16 formSetTitle_ = 0;
  UINT16 formSetHelp_ = 0;
  UINT16 class_ = 0;
  UINT16 subClass_ = 0;
  const UINT8 *formSetCondition_ = nullptr;
  bool corrupted_ = false;
  bool lockedForm_ = false;
};

UINT16 QuestionWidthOf(const IfrOpcode &op) {
  switch (op.Op()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
      return static_cast<UINT16>(1u << (op.U8(ifr_offset::kKindFlags) & kIfrNumericSizeMask));
    case IfrOp::CheckBox:
      return 1;
    case IfrOp::Password:
      return static_cast<UINT16>(op.U16(offsetof(IfrPassword, MaxSize)) * sizeof(CHAR16));
    case IfrOp::String:
      return static_cast<UINT16>(op.U8(offsetof(IfrString, MaxSize)) * sizeof(CHAR16));
    case IfrOp::Date:
      return 4;
    case IfrOp::Time:
      return 3;
    default:
      return 0;
  }
}

UINT16 ControlTypeOf(IfrOp op) {
  switch (op) {
    case IfrOp::Ref:
      return control_type::kLink;
    case IfrOp::Text:
      return control_type::kText;
    case IfrOp::Date:
      return control_type::kDate;
    case IfrOp::Time:
      return control_type::kTime;
    case IfrOp::OneOf:
      return control_type::kOneOf;
    case IfrOp::CheckBox:
      return control_type::kCheckBox;
    case IfrOp::Subtitle:
      return control_type::kSubtitle;
    case IfrOp::InconsistentIf:
      return control_type::kInconsistentIf;
    case IfrOp::Numeric:
      return control_type::kNumeric;
    case IfrOp::Password:
      return control_type::kPassword;
    case IfrOp::OrderedList:
      return control_type::kOrderedList;
    case IfrOp::String:
      return control_type::kString;
    case IfrOp::NoSubmitIf:
      return control_type::kNoSubmitIf;
    case IfrOp::Action:
      return control_type::kAction;
    case IfrOp::ResetButton:
      return control_type::kResetButton;
    default:
      return 0;
  }
}

}  // namespace

bool QuestionBindsVarStore(const IfrOpcode &question) {
  if (!question.Valid()) return false;
  switch (question.Op()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric:
    case IfrOp::CheckBox:
    case IfrOp::Password:
    case IfrOp::String:
    case IfrOp::Date:
    case IfrOp::Time:
    case IfrOp::OrderedList:
    case IfrOp::Action:
      return true;
    default:
      return false;
  }
}

UINT16 GetCheckboxControlType(const IfrOpcode &checkbox) {
  if (checkbox.Scope()) {
    const UINTN end = IfrScopeEnd(checkbox.Package(), checkbox.Offset());
    for (IfrOpcode op = checkbox.Next(); op.Valid() && op.Offset() < end; op = op.Next())
      if (op.Op() == IfrOp::Guid && op.Guid(offsetof(IfrGuidOp, Guid)) == kCheckboxSwitchGuid)
        return control_type::kSwitch;
  }
  return control_type::kCheckBox;
}

EFI_STATUS ReportUnrecoverableError(const CHAR16 *text) {
  const EFI_STATUS status = ShowInfoBox(u" Unrecoverable Error", text, 20, nullptr);
  if (EFI_ERROR(status) && gST != nullptr && gST->ConOut != nullptr)
    gST->ConOut->OutputString(gST->ConOut, const_cast<CHAR16 *>(text));
  return status;
}

void ReadDefaultValue(EFI_HII_HANDLE handle, UINT8 type, std::span<const UINT8> value, UINT16 *width, UINT8 *out,
                      UINTN outSize) {
  const auto kind = static_cast<IfrType>(type);
  UINTN size = 0;
  if (kind == IfrType::Buffer || kind == IfrType::Ref) {
    size = *width;
  } else {
    size = ValueSize(kind);
  }
  if (size > value.size()) size = value.size();
  if (size > outSize) size = outSize;
  ZeroMem(out, outSize);
  if (kind == IfrType::String && size == sizeof(UINT16)) {
    // The default of a string question is its text, not the string's id.
    UINT16 id = 0;
    CopyMem(&id, value.data(), sizeof(id));
    PoolPtr<CHAR16> text(id != 0 ? GetHiiStringCopy(handle, id, nullptr) : nullptr);
    UINTN bytes = 0;
    if (text) {
      while (text.get()[bytes / 2] != 0) bytes += 2;
      bytes += 2;
      if (bytes > outSize) bytes = outSize;
      CopyMem(out, text.get(), bytes);
    }
    *width = static_cast<UINT16>(bytes);
    return;
  }
  if (size == 0 && kind != IfrType::Buffer && kind != IfrType::Ref) {
    *width = 0;
    return;
  }
  CopyMem(out, value.data(), size);
  *width = static_cast<UINT16>(size);
}

void FormSetParser::ReadDefault(const IfrOpcode &op, UINT8 type, UINTN valueOffset, DefaultValue &out,
                                UINT16 questionWidth) {
  const std::span<const UINT8> bytes = op.Bytes();
  const std::span<const UINT8> value =
      valueOffset < bytes.size() ? bytes.subspan(valueOffset) : std::span<const UINT8>{};
  UINT16 width = static_cast<UINT16>(value.size());
  if (static_cast<IfrType>(type) == IfrType::Other && op.Scope()) {
    // A VALUE scope holding one constant.
    const IfrOpcode inner = op.Next();
    const IfrOpcode constant = inner.Next();
    UINTN size = 0;
    if (inner.Op() == IfrOp::Value && inner.Scope()) {
      switch (constant.Op()) {
        case IfrOp::Uint8:
          size = 1;
          break;
        case IfrOp::Uint16:
          size = 2;
          break;
        case IfrOp::Uint32:
          size = 4;
          break;
        case IfrOp::Uint64:
          size = 8;
          break;
        default:
          break;
      }
    }
    out.Width = 0;
    if (size != 0 && constant.Has(sizeof(IfrOpHeader), size)) {
      CopyMem(out.Bytes, constant.Bytes().data() + sizeof(IfrOpHeader), size);
      out.Width = static_cast<UINT16>(size);
    }
    return;
  }
  ReadDefaultValue(entry_.HiiHandle, type, value, &width, out.Bytes, sizeof(out.Bytes));
  out.Width = width;
  if (questionWidth != 0 && out.Width != 0)
    out.Width = questionWidth > kMaximumValueWidth ? kMaximumValueWidth : questionWidth;
}

// A store with any flag records the name string of its last question; a
// name/value store still unnamed takes that string's text as its name.
void FormSetParser::NameBoundVariable(const IfrOpcode &question, const QuestionFacts &facts) {
  VariableInfo *variable = gWorkingTables.Variable(facts.VariableIndex);
  if (variable != nullptr && variable->Flags != 0 && (variable->Flags & variable_flags::kPrivateValue) == 0) {
    const UINT16 nameId = question.U16(ifr_offset::kVarStoreInfo);
    variable->NameStringId = nameId;
    if (variable->Name[0] == 0 && (variable->Flags & variable_flags::kNameValue) != 0) {
      PoolPtr<CHAR16> name(GetHiiStringCopy(entry_.HiiHandle, nameId, nullptr));
      for (UINTN i = 0; name && i + 1 < sizeof(variable->Name) / sizeof(CHAR16) && name.get()[i] != 0; ++i)
        variable->Name[i] = name.get()[i];
    }
  }
}

void FormSetParser::Gather(const IfrOpcode &question, QuestionFacts &facts, bool nested) {
  const IfrOp kind = question.Op();
  facts.QuestionWidth = QuestionWidthOf(question);
  if (kind == IfrOp::OrderedList) {
    // The element size comes from the first option; the list holds MaxContainers of them.
    const UINTN end = IfrScopeEnd(package_, question.Offset());
    for (IfrOpcode op = question.Next(); op.Valid() && op.Offset() < end; op = op.Next()) {
      if (op.Op() != IfrOp::OneOfOption) continue;
      const UINTN size = ValueSize(static_cast<IfrType>(op.U8(offsetof(IfrOneOfOption, Type))));
      facts.ElementSize = static_cast<UINT8>(size != 0 ? size : 1);
      break;
    }
    facts.QuestionWidth = static_cast<UINT16>(question.U8(offsetof(IfrOrderedList, MaxContainers)) * facts.ElementSize);
  }
  const UINT8 questionFlags = question.U8(ifr_offset::kQuestionFlags);
  if (QuestionBindsVarStore(question)) {
    // An ACTION's value is never kept, so one without storage gets none.
    const UINT16 width = kind == IfrOp::Action ? 0 : facts.QuestionWidth;
    facts.VariableIndex =
        BindQuestionVarStore(question.U16(ifr_offset::kVarStoreId), entry_.HiiHandle, question, width);
  }
  if (kind == IfrOp::CheckBox) {
    const UINT8 flags = question.U8(offsetof(IfrFlaggedQuestion, Flags));
    facts.Standard.Bytes[0] = (flags & ifr_checkbox_flags::kDefault) != 0;
    facts.Manufacturing.Bytes[0] = (flags & ifr_checkbox_flags::kDefaultMfg) != 0;
    if ((flags & (ifr_checkbox_flags::kDefault | ifr_checkbox_flags::kDefaultMfg)) != 0) {
      facts.Width = 1;
      facts.HasStandard = facts.HasManufacturing = true;
    }
  }
  if ((kind == IfrOp::Date || kind == IfrOp::Time) &&
      (question.U8(offsetof(IfrFlaggedQuestion, Flags)) & kIfrDateTimeStorageMask) == kIfrDateTimeStoredAsTime)
    facts.Flags |= kDateTimeRefresh << control_flags::kRefreshShift;
  if (kind == IfrOp::ResetButton) return;
  if (question.IsQuestion() && kind != IfrOp::ResetButton) {
    facts.Flags &= ~(control_flags::kResetRequired | control_flags::kReadOnly | control_flags::kInteractive);
    if ((questionFlags & ifr_question_flags::kReadOnly) != 0) facts.Flags |= control_flags::kReadOnly;
    if ((questionFlags & ifr_question_flags::kCallback) != 0) facts.Flags |= control_flags::kInteractive;
    if ((questionFlags & ifr_question_flags::kResetRequired) != 0) facts.Flags |= control_flags::kResetRequired;
  }
  if (!question.Scope()) {
    NameBoundVariable(question, facts);
    return;
  }

  const UINTN end = IfrScopeEnd(package_, question.Offset());
  UINTN depth = 1;
  for (IfrOpcode op = question.Next(); op.Valid() && op.Offset() < end && depth > 0; op = op.Next()) {
    if (op.Scope()) ++depth;
    switch (op.Op()) {
      case IfrOp::End:
        --depth;
        break;
      case IfrOp::VarStoreDevice:
        if (facts.DevicePathString == 0) facts.DevicePathString = op.U16(offsetof(IfrVarStoreDevice, DevicePath));
        break;
      case IfrOp::OneOfOption: {
        const UINT8 flags = op.U8(offsetof(IfrOneOfOption, Flags));
        const UINT8 type = op.U8(offsetof(IfrOneOfOption, Type));
        if ((flags & ifr_option_flags::kDefault) != 0) {
          ReadDefault(op, type, sizeof(IfrOneOfOption), facts.Standard, 0);
          facts.Width = facts.Standard.Width;
          facts.HasStandard = true;
        }
        if ((flags & ifr_option_flags::kDefaultMfg) != 0) {
          ReadDefault(op, type, sizeof(IfrOneOfOption), facts.Manufacturing, 0);
          facts.Width = facts.Manufacturing.Width;
          facts.HasManufacturing = true;
        }
        break;
      }
      case IfrOp::Default: {
        if (!op.Has(0, sizeof(IfrDefault))) break;
        const UINT16 id = op.U16(offsetof(IfrDefault, DefaultId));
        const UINT8 type = op.U8(offsetof(IfrDefault, Type));
        if (op.Scope() && type > static_cast<UINT8>(IfrType::Buffer)) {
          facts.Flags |= control_flags::kDefaultFromExpression;
          break;
        }
        auto value = PoolPtr<DefaultValue>::AllocateZero(sizeof(DefaultValue));
        if (!value) break;
        value->DefaultId = id;
        if (static_cast<IfrType>(type) == IfrType::Buffer)
          value->Width = static_cast<UINT16>(op.Length() - sizeof(IfrDefault));
        else if (static_cast<IfrType>(type) == IfrType::Ref)
          value->Width = sizeof(IfrRefValue);
        if (static_cast<IfrType>(type) == IfrType::Buffer || static_cast<IfrType>(type) == IfrType::Ref) {
          UINT16 width = value->Width;
          ReadDefaultValue(entry_.HiiHandle, type, op.Bytes().subspan(sizeof(IfrDefault)), &width, value->Bytes,
                           sizeof(value->Bytes));
          value->Width = width;
        } else {
          ReadDefault(op, type, sizeof(IfrDefault), *value, 0);
        }
        if (static_cast<IfrType>(type) == IfrType::Other && value->Width == 0) {
          facts.Flags |= control_flags::kDefaultFromExpression;
        } else if (facts.QuestionWidth != 0) {
          value->Width = facts.QuestionWidth;
        }
        if (value->Width > kMaximumValueWidth) value->Width = kMaximumValueWidth;
        if (value->Width != 0) facts.Width = value->Width;
        if (id == kIfrDefaultIdStandard) {
          CopyMem(&facts.Standard, value.get(), sizeof(DefaultValue));
          facts.HasStandard = true;
        } else if (id == kIfrDefaultIdManufacturing || id == kBoardDefaultIdManufacturing) {
          CopyMem(&facts.Manufacturing, value.get(), sizeof(DefaultValue));
          facts.HasManufacturing = true;
        }
        if (facts.EntryCount < kMaximumDefaults && facts.Entries.Append(value.get(), sizeof(DefaultValue)))
          ++facts.EntryCount;
        break;
      }
      case IfrOp::Locked:
        facts.Flags |= control_flags::kReadOnly;
        break;
      case IfrOp::Refresh: {
        UINT32 interval = op.U8(offsetof(IfrRefresh, RefreshInterval));
        interval = interval >= kLongestRefreshInterval ? kSlowestRefresh : interval * kRefreshTicksPerSecond;
        facts.Flags = (facts.Flags & ~control_flags::kRefreshMask) | (interval << control_flags::kRefreshShift);
        break;
      }
      case IfrOp::RefreshId:
        if (op.Has(0, sizeof(IfrRefreshId))) facts.Flags |= control_flags::kRefreshId;
        break;
      case IfrOp::Guid:
        if (kind == IfrOp::CheckBox && op.Guid(offsetof(IfrGuidOp, Guid)) == kCheckboxSwitchGuid) facts.IsSwitch = true;
        break;
      case IfrOp::InconsistentIf:
        if (!nested) facts.SawInconsistentIf = true;
        break;
      case IfrOp::NoSubmitIf:
        if (!nested) facts.SawNoSubmitIf = true;
        break;
      default:
        break;
    }
  }
  if (kind == IfrOp::CheckBox || kind == IfrOp::Numeric) facts.Flags &= ~control_flags::kRefreshMask;
  // The question's width decides how its defaults are stored.
  if (facts.Width != 0 && facts.QuestionWidth != 0) facts.Width = facts.QuestionWidth;
  if (facts.Width > kMaximumValueWidth) facts.Width = kMaximumValueWidth;

  NameBoundVariable(question, facts);
}

bool FormSetParser::MakeRecord(const IfrOpcode &op, GrowBuffer &controls, UINT16 pageIndex, bool standardMethod,
                               const UINT8 *condition, bool nested, QuestionFacts &facts) {
  ControlInfo header{};
  const bool conditionRecord = op.Op() == IfrOp::NoSubmitIf || op.Op() == IfrOp::InconsistentIf;
  if (!conditionRecord) Gather(op, facts, nested);
  header.HiiHandle = reinterpret_cast<UINT64>(entry_.HiiHandle);
  header.VariableIndex = facts.VariableIndex;
  header.QuestionId = op.IsQuestion() ? op.U16(ifr_offset::kQuestionId) : 0;
  header.DevicePathString = facts.DevicePathString;
  header.ControlType = ControlTypeOf(op.Op());
  if (op.Op() == IfrOp::CheckBox && facts.IsSwitch) header.ControlType = control_type::kSwitch;
  header.PageIndex = pageIndex;
  header.DestinationPage = kNoDestinationPage;
  if (op.Op() == IfrOp::Ref) {
    if (op.Has(offsetof(IfrRef, FormId), sizeof(UINT16)))
      header.DestinationPage = FindPageOfForm(op.U16(offsetof(IfrRef, FormId)));
    if (op.Length() > kIfrRef1Length + 1) header.TargetQuestion = op.U16(offsetof(IfrRef, QuestionId));
  }
  header.Flags = facts.Flags | (lockedForm_ ? control_flags::kReadOnly : 0);
  if (standardMethod && op.Scope()) {
    const UINTN end = IfrScopeEnd(package_, op.Offset());
    for (IfrOpcode inner = op.Next(); inner.Valid() && inner.Offset() < end; inner = inner.Next())
      if (inner.Op() == IfrOp::Map || inner.Op() == IfrOp::Read || inner.Op() == IfrOp::Write) {
        header.Flags |= control_flags::kReadWriteExpressions;
        break;
      }
  }
  header.Help = op.IsQuestion() || op.Op() == IfrOp::Text ? op.U16(ifr_offset::kHelp) : 0;
  header.QuestionOpcode = conditionRecord ? nullptr : op.Address();
  header.ConditionOpcode = condition;
  header.Prompt = conditionRecord ? 0 : op.U16(ifr_offset::kPrompt);
  const UINT16 width = facts.Width;
  header.ValueWidth = header.ValueWidthCopy = width;
  header.DefaultCount = width != 0 ? static_cast<UINT8>(facts.EntryCount) : 0;

  const UINTN size = ControlRecordSize(width, header.DefaultCount);
  PoolPtr<UINT8> record = PoolPtr<UINT8>::AllocateZero(size);
  if (!record) return false;
  auto *control = reinterpret_cast<ControlInfo *>(record.get());
  CopyMem(control, &header, sizeof(header));
  if (width != 0) {
    CopyMem(control->ManufacturingDefault(), facts.Manufacturing.Bytes, width);
    CopyMem(control->StandardDefault(), facts.Standard.Bytes, width);
    const auto *entries = reinterpret_cast<const DefaultValue *>(facts.Entries.Data());
    for (UINT32 i = 0; i < header.DefaultCount; ++i) {
      UINT8 *slot = control->DefaultEntry(i);
      CopyMem(slot, &entries[i].DefaultId, sizeof(UINT16));
      CopyMem(slot + sizeof(UINT16), entries[i].Bytes, width);
    }
  }
  // A refresh event that cannot be made ends the form here.
  if ((header.Flags & control_flags::kRefreshId) != 0 && EFI_ERROR(CreateRefreshIdEvent(*control))) return false;
  const UINT32 offset = AppendControlInfo(record.get(), size);
  if (offset == 0) return false;
  return controls.Append(&offset, sizeof(offset));
}

bool FormSetParser::WalkForm(UINTN begin, UINTN end, bool nested, GrowBuffer &controls, UINT16 pageIndex,
                             bool standardMethod) {
  const UINT8 *chainFirst = nullptr;
  UINT32 openConditions = 0;
  const UINT8 *ruleCondition = nullptr;
  const UINT8 *formSetCondition = nested ? nullptr : formSetCondition_;
  UINTN depth = 0;
  for (UINTN offset = begin; offset < end;) {
    const IfrOpcode op(package_, offset);
    if (!op.Valid()) {
      corrupted_ = true;
      return false;
    }
    const UINT8 *condition =
        formSetCondition != nullptr ? formSetCondition : (chainFirst != nullptr ? chainFirst : ruleCondition);
    if (op.IsStatement()) {
      QuestionFacts *facts = new QuestionFacts;
      if (facts == nullptr) return false;
      if (!MakeRecord(op, controls, pageIndex, standardMethod, condition, nested, *facts)) {
        delete facts;
        return true;  // no room for the record: the form ends here
      }
      if (op.Scope() && !(op.Op() == IfrOp::Subtitle && op.Next().IsStatement())) {
        const UINTN scopeEnd = IfrScopeEnd(package_, offset);
        if (scopeEnd == 0) {
          corrupted_ = true;
          delete facts;
          return false;
        }
        if (facts->SawInconsistentIf || facts->SawNoSubmitIf)
          WalkForm(op.NextOffset(), scopeEnd, true, controls, pageIndex, standardMethod);
        offset = scopeEnd;
        delete facts;
        continue;
      }
      delete facts;
      if (op.Scope()) ++depth;
      offset = op.NextOffset();
      continue;
    }
    switch (op.Op()) {
      case IfrOp::SuppressIf:
      case IfrOp::GrayOutIf:
      case IfrOp::DisableIf:
      case IfrOp::NoSubmitIf:
      case IfrOp::InconsistentIf:
        if (openConditions == 0) chainFirst = formSetCondition != nullptr ? formSetCondition : op.Address();
        ++openConditions;
        ruleCondition = nullptr;
        if (op.Op() == IfrOp::NoSubmitIf || op.Op() == IfrOp::InconsistentIf) {
          QuestionFacts *facts = new QuestionFacts;
          if (facts != nullptr) MakeRecord(op, controls, pageIndex, standardMethod, chainFirst, nested, *facts);
          delete facts;
        }
        break;
      case IfrOp::End:
        if (depth == 0) return true;  // the form's own END
        --depth;
        if (openConditions > 0 && --openConditions == 0) chainFirst = nullptr, ruleCondition = nullptr;
        break;
      case IfrOp::VarStore:
      case IfrOp::VarStoreNameValue:
      case IfrOp::VarStoreEfi:
        AddVarStore(op, entry_.HiiHandle);
        break;
      case IfrOp::Locked:
        lockedForm_ = true;
        break;
      case IfrOp::Rule:
        ruleCondition = op.Next().Valid() ? op.Next().Address() : nullptr;
        break;
      default:
        break;
    }
    if (op.Scope() && op.Op() != IfrOp::End) ++depth;
    offset = op.NextOffset();
  }
  return true;
}

EFI_STATUS FormSetParser::ParseForm(const IfrOpcode &form, UINTN *consumed) {
  const bool isMap = form.Op() == IfrOp::FormMap;
  PageInfo page{};
  page.HiiHandle = reinterpret_cast<UINT64>(entry_.HiiHandle);
  page.FormId = form.U16(offsetof(IfrForm, FormId));
  page.PageIndex = static_cast<UINT16>(gWorkingTables.PageCount());
  page.FormSetIndex = FindOrAddFormSetRecord(formSetGuid_, class_, subClass_);
  page.ParentPage = FindParentOfPage(page.PageIndex);
  if (isMap) {
    if (form.Length() < kIfrFormMapMinimumLength) return EFI_INVALID_PARAMETER;
    const UINTN methods = (form.Length() - sizeof(IfrFormMap)) / sizeof(IfrFormMapMethod);
    page.Title = form.U16(sizeof(IfrFormMap));
    for (UINTN m = 0; m < methods; ++m) {
      const UINTN at = sizeof(IfrFormMap) + m * sizeof(IfrFormMapMethod);
      if (form.Guid(at + offsetof(IfrFormMapMethod, MethodIdentifier)) == kHiiStandardFormGuid) {
        page.Title = form.U16(at);
        page.Flags |= page_flags::kStandardMethod;
        break;
      }
    }
  } else {
    page.Title = form.U16(offsetof(IfrForm, FormTitle));
  }
  if (page.ParentPage == 0 && !IsSetupDataFormSet(formSetGuid_)) {
    // The top page of a formset the setup data does not cover shows the
    // formset's title and sits under the setup's page for other formsets.
    page.Title = formSetTitle_;
    const bool special = formSetGuid_ == kHiiUserCredentialFormSetGuid || formSetGuid_ == kHiiDriverHealthFormSetGuid;
    if (!gInSendForm) {
      page.Flags |= page_flags::kNotTopLevel;
      if (!special) {
        page.Flags |= page_flags::kDynamicTop;
        page.ParentPage = gDynamicFormSetParentPage;
      }
    } else {
      // A browser call offers as top pages the formset it names, or every
      // ordinary formset when it names none.
      const bool offered = gSendFormFormSetGuid != nullptr ? formSetGuid_ == *gSendFormFormSetGuid : !special;
      if (!offered) page.Flags |= page_flags::kNotTopLevel;
    }
  }
  lockedForm_ = false;
  GrowBuffer controls;
  const UINTN end = IfrScopeEnd(package_, form.Offset());
  const UINTN stop = end != 0 ? end : package_.size();
  WalkForm(form.NextOffset(), stop, false, controls, page.PageIndex, (page.Flags & page_flags::kStandardMethod) != 0);
  *consumed = stop - form.Offset();
  page.ControlCount = static_cast<UINT32>(controls.Size() / sizeof(UINT32));
  if (page.ControlCount > kMaximumPageControls) ReportUnrecoverableError(u"Reached Qvt Maximum supported Controls");
  if (!AppendPageInfo(page, reinterpret_cast<const UINT32 *>(controls.Data()))) return EFI_OUT_OF_RESOURCES;
  if (end == 0) corrupted_ = true;
  return EFI_SUCCESS;
}

bool FormSetParser::AddRootLink() {
  // Links from the root page to the formset's first page.
  PageInfo *root = gWorkingTables.Page(0);
  if (root == nullptr) return true;
  ControlInfo link{};
  link.HiiHandle = reinterpret_cast<UINT64>(entry_.HiiHandle);
  link.VariableIndex = kNoVariable;
  link.ControlType = control_type::kLink;
  link.DestinationPage = static_cast<UINT16>(gWorkingTables.PageCount());
  link.Flags = control_flags::kValid;
  link.Prompt = formSetTitle_;
  link.Help = formSetHelp_;
  const UINT32 offset = AppendControlInfo(&link, sizeof(link));
  if (offset == 0) return false;
  const UINT32 empty = 0;
  bool ok = gWorkingTables.RootControls.Append(&empty, sizeof(empty));
  if (gRootLinkCount == 7) ok = ok && gWorkingTables.RootControls.Append(&empty, sizeof(empty));
  ++gRootLinkCount;
  return ok && gWorkingTables.RootControls.Append(&offset, sizeof(offset));
}

EFI_STATUS FormSetParser::Run() {
  entry_.Parsed = 1;
  if (package_.size() < kPackageHeaderSize || package_[3] != kFormsPackageType) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  UINTN depth = 0;
  UINTN conditionDepth = 0;
  bool inFormSet = false;
  for (UINTN offset = kPackageHeaderSize; offset < package_.size();) {
    const IfrOpcode op(package_, offset);
    if (!op.Valid()) {
      status = EFI_VOLUME_CORRUPTED;
      break;
    }
    switch (op.Op()) {
      case IfrOp::SuppressIf:
      case IfrOp::GrayOutIf:
      case IfrOp::DisableIf:
        if (formSetCondition_ == nullptr) {
          formSetCondition_ = op.Address();
          conditionDepth = depth + 1;
        }
        break;
      case IfrOp::FormSet: {
        const UINT8 classCount = op.U8(offsetof(IfrFormSet, Flags)) & kIfrFormSetClassCountMask;
        if (classCount == 0 || !op.Has(ifr_offset::kFormSetClassGuids, sizeof(EFI_GUID))) {
          status = EFI_ABORTED;
          break;
        }
        const EFI_GUID classGuid = op.Guid(ifr_offset::kFormSetClassGuids);
        if (!(classGuid == kHiiPlatformSetupFormSetGuid)) {
          status = EFI_ABORTED;
          break;
        }
        formSetGuid_ = op.Guid(offsetof(IfrFormSet, Guid));
        if (formSetGuid_ == kHiiDriverHealthFormSetGuid) {
          status = EFI_ABORTED;
          break;
        }
        formSetTitle_ = op.U16(offsetof(IfrFormSet, FormSetTitle));
        formSetHelp_ = op.U16(offsetof(IfrFormSet, Help));
        inFormSet = true;
        UINT32 setup = 0;
        if (!FindFormSetSetupVariable(formSetGuid_, &setup)) {
          VariableInfo record{};
          record.VendorGuid = formSetGuid_;
          CopyMem(record.Name, u"Setup", sizeof(u"Setup"));
          record.Attributes = 7;
          if (!AddVariableInfo(record, &setup)) status = EFI_OUT_OF_RESOURCES;
        }
        const UINT16 first = static_cast<UINT16>(gWorkingTables.PageCount() == 0 ? 1 : gWorkingTables.PageCount());
        if (EFI_ERROR(BuildRefTable(package_, first)) || !AddRootLink()) status = EFI_OUT_OF_RESOURCES;
        break;
      }
      case IfrOp::VarStore:
      case IfrOp::VarStoreNameValue:
      case IfrOp::VarStoreEfi:
        AddVarStore(op, entry_.HiiHandle);
        break;
      case IfrOp::Guid:
        if (op.U8(offsetof(IfrGuidOp, ExtendOpCode)) == kIfrGuidExtendClass && op.Has(offsetof(IfrGuidOp, Value), 2))
          class_ = op.U16(offsetof(IfrGuidOp, Value));
        else if (op.U8(offsetof(IfrGuidOp, ExtendOpCode)) == kIfrGuidExtendSubClass &&
                 op.Has(offsetof(IfrGuidOp, Value), 2))
          subClass_ = op.U16(offsetof(IfrGuidOp, Value));
        break;
      case IfrOp::Form:
      case IfrOp::FormMap: {
        if (!inFormSet) break;
        UINTN consumed = 0;
        status = ParseForm(op, &consumed);
        if (EFI_ERROR(status) || corrupted_) {
          if (!EFI_ERROR(status)) status = EFI_VOLUME_CORRUPTED;
          break;
        }
        offset += consumed;
        continue;
      }
      case IfrOp::End:
        if (depth == 0) break;
        if (depth == conditionDepth) formSetCondition_ = nullptr, conditionDepth = 0;
        if (--depth == 0 && inFormSet) offset = package_.size();  // the FORM_SET closed
        break;
      default:
        break;
    }
    if (EFI_ERROR(status)) break;
    if (op.Scope() && op.Op() != IfrOp::End) ++depth;
    if (offset < package_.size()) offset = op.NextOffset();
  }
  FreeRefTable();
  FreeVarStoreBindings();
  return status;
}

EFI_STATUS ParseFormSet(FormSetEntry &entry) {
  FormSetParser parser(entry);
  return parser.Run();
}
