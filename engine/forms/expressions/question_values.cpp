#include "engine/forms/expressions/question_values.h"

#include "engine/core/boot/device_path_text.h"
#include "engine/core/cached_values.h"
#include "engine/core/setup_data.h"
#include "engine/forms/expressions/expression_evaluator.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/package_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "platform/uefi/protocols/misc.h"

namespace {

constexpr UINTN kRuleHeaderSize = sizeof(IfrRule);

bool IsValidationRecord(const ControlInfo &control) {
  return control.Type() == control_type::kNoSubmitIf || control.Type() == control_type::kInconsistentIf;
}

// Calls visit(control) for each control of the page until it answers true.
template <typename Visit>
ControlInfo *FindOnPage(const PageInfo &page, Visit visit) {
  for (UINT32 i = 0; i < page.ControlCount; ++i) {
    ControlInfo *control = GetControlAtOffset(page.ControlOffsets()[i]);
    if (control != nullptr && visit(*control)) return control;
  }
  return nullptr;
}

ControlInfo *FindQuestion(UINT16 questionId, const PageInfo &page) {
  auto matches = [questionId](const ControlInfo &c) {
    return c.QuestionId == questionId && c.QuestionOpcode != nullptr && c.Type() != control_type::kRule;
  };
  if (ControlInfo *control = FindOnPage(page, matches)) return control;
  for (UINT32 index = 0; index < GetPageCount(); ++index) {
    PageInfo *other = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &other)) || other == &page || other->HiiHandle != page.HiiHandle) continue;
    if (ControlInfo *control = FindOnPage(*other, matches)) return control;
  }
  return nullptr;
}

// A new string of the text stored for a STRING or PASSWORD question; 0
// when the text is empty.
EFI_STRING_ID StoredText(const ControlInfo &control, UINT16 width, EFI_STATUS &status) {
  const UINTN size = UINTN{width} + sizeof(CHAR16);
  PoolPtr<CHAR16> text(static_cast<CHAR16 *>(AllocateZeroPool(size)));
  if (!text) {
    status = EFI_OUT_OF_RESOURCES;
    return 0;
  }
  status = GetVariableValue(control.VariableIndex, GetQuestionVarOffset(control), width, text.get(), FALSE);
  if (EFI_ERROR(status) || text[0] == 0) return 0;
  const EFI_STRING_ID id = ScratchString(control.Handle(), text.get());
  ZeroMem(text.get(), size);
  if (id == 0) status = EFI_OUT_OF_RESOURCES;
  return id;
}

EFI_STATUS ReadTypedValue(const ControlInfo &control, ExpressionValue &value) {
  const IfrOpcode question = QuestionOf(control);
  const UINT16 offset = GetQuestionVarOffset(control);
  UINT8 bytes[ExpressionValue::kValueSize] = {};
  auto read = [&](UINTN width) { return GetVariableValue(control.VariableIndex, offset, width, bytes, FALSE); };
  auto number = [&](ExpressionType type, UINTN width) {
    EFI_STATUS status = read(width);
    if (EFI_ERROR(status)) return status;
    value = ExpressionValue::Of(type);
    CopyMem(value.Value, bytes, width);
    return EFI_SUCCESS;
  };
  switch (question.Op()) {
    case IfrOp::OneOf:
    case IfrOp::Numeric: {
      const UINT8 size = question.U8(ifr_offset::kKindFlags) & kIfrNumericSizeMask;
      return number(static_cast<ExpressionType>(size), UINTN{1} << size);
    }
    case IfrOp::CheckBox: {
      EFI_STATUS status = read(1);
      if (EFI_ERROR(status)) return status;
      value = ExpressionValue::Boolean(bytes[0] != 0);
      return EFI_SUCCESS;
    }
    case IfrOp::Date:
    case IfrOp::Time: {
      EFI_TIME time{};
      EFI_STATUS status = GetDateTimeValue(control, &time);
      if (EFI_ERROR(status)) return status;
      if (question.Op() == IfrOp::Date) {
        value = ExpressionValue::Of(ExpressionType::Date);
        value.Value[0] = static_cast<UINT8>(time.Year);
        value.Value[1] = static_cast<UINT8>(time.Year >> 8);
        value.Value[2] = time.Month;
        value.Value[3] = time.Day;
      } else {
        value = ExpressionValue::Of(ExpressionType::Time);
        value.Value[0] = time.Hour;
        value.Value[1] = time.Minute;
        value.Value[2] = time.Second;
      }
      return EFI_SUCCESS;
    }
    case IfrOp::String:
    case IfrOp::Password: {
      EFI_STATUS status = EFI_SUCCESS;
      EFI_STRING_ID id = StoredText(control, GetQuestionWidth(question), status);
      if (EFI_ERROR(status)) return status;
      if (id == 0) id = ScratchString(control.Handle(), u"");
      value = ExpressionValue::String(id);
      return EFI_SUCCESS;
    }
    case IfrOp::OrderedList: {
      UINT16 width = GetOrderedListWidth(control);
      if (width > ExpressionValue::kValueSize) width = ExpressionValue::kValueSize;
      return number(ExpressionType::Buffer, width);
    }
    default:
      return EFI_SUCCESS;  // no storage: the caller's cell stays
  }
}

// The question a no-submit-if or inconsistent-if record belongs to: the
// nearest control before it on its page of another type.
const ControlInfo *OwnerOfValidation(const PageInfo &page, const ControlInfo &record) {
  const ControlInfo *owner = nullptr;
  for (UINT32 i = 0; i < page.ControlCount; ++i) {
    const ControlInfo *control = GetControlAtOffset(page.ControlOffsets()[i]);
    if (control == &record) return owner;
    if (control != nullptr && control->Type() != record.Type() && control->QuestionOpcode != nullptr) owner = control;
  }
  return nullptr;
}

bool ScopeHoldsThis(const UINT8 *condition) {
  const IfrOpcode opener = OpcodeAt(condition);
  const UINTN end = IfrScopeEnd(opener.Package(), opener.Offset());
  for (IfrOpcode op = opener.Next(); op.Valid() && op.Offset() < end; op = op.Next())
    if (op.Op() == IfrOp::This) return true;
  return false;
}

EFI_STATUS ValidationValue(const PageInfo &page, const ControlInfo &record, ExpressionValue &value) {
  if (record.ConditionOpcode == nullptr || !ScopeHoldsThis(record.Condition())) return EFI_UNSUPPORTED;
  const ControlInfo *owner = OwnerOfValidation(page, record);
  if (owner == nullptr) return EFI_UNSUPPORTED;
  const IfrOpcode question = QuestionOf(*owner);
  if (question.Op() != IfrOp::String) return ReadTypedValue(*owner, value);
  EFI_STATUS status = EFI_SUCCESS;
  const EFI_STRING_ID id = StoredText(*owner, GetQuestionWidth(question), status);
  if (EFI_ERROR(status)) return status;
  if (id == 0) return EFI_NOT_STARTED;
  value = ExpressionValue::String(id);
  return EFI_SUCCESS;
}

ExpressionSubject SubjectOf(const ControlInfo &control) {
  ExpressionSubject subject;
  subject.Handle = control.Handle();
  subject.PageIndex = control.PageIndex;
  subject.QuestionId = control.QuestionId;
  return subject;
}

}  // namespace

EFI_STATUS GetQuestionValueById(UINT16 questionId, UINT16 pageIndex, ExpressionValue &value, const UINT8 *validation) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) return EFI_NOT_FOUND;
  ControlInfo *record = FindOnPage(*page, [&](const ControlInfo &c) {
    if (c.QuestionId != questionId || c.Type() == control_type::kRule) return false;
    if (validation != nullptr) return IsValidationRecord(c) && c.Condition() == validation;
    return !IsValidationRecord(c);
  });
  if (record != nullptr && IsValidationRecord(*record)) return ValidationValue(*page, *record, value);
  if (record == nullptr || record->QuestionOpcode == nullptr) record = FindQuestion(questionId, *page);
  if (record == nullptr) return EFI_SUCCESS;
  return ReadTypedValue(*record, value);
}

EFI_STATUS SetQuestionValueById(UINT16 questionId, UINT16 pageIndex, const ExpressionValue &value) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) return EFI_NOT_FOUND;
  ControlInfo *control = FindQuestion(questionId, *page);
  if (control == nullptr) return EFI_SUCCESS;
  UINT16 width = GetQuestionWidth(QuestionOf(*control));
  if (width > sizeof(UINT64)) width = sizeof(UINT64);
  if (width == 0) return EFI_SUCCESS;
  return SetVariableValue(control->VariableIndex, GetQuestionVarOffset(*control), width, value.Value);
}

EFI_STATUS FindPageOfFormSet(const EFI_GUID &formSet, UINT16 *pageIndex) {
  for (UINT32 index = 0; index < GetPageCount(); ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || !page->HasHandle()) continue;
    const SetupDataFormSetRecord *record = GetFormSetRecord(page->FormSetIndex);
    if (record != nullptr && record->FormSetGuid == formSet) {
      *pageIndex = static_cast<UINT16>(index);
      return EFI_SUCCESS;
    }
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS EngineExpressionEnvironment::QuestionValue(const ExpressionSubject &subject, UINT16 questionId,
                                                      UINT16 pageIndex, ExpressionValue &value) {
  return GetQuestionValueById(questionId, pageIndex, value, subject.Validation);
}

CHAR16 *EngineExpressionEnvironment::StringText(const ExpressionSubject &subject, EFI_STRING_ID id) {
  if (id == 0) return nullptr;
  return GetHiiStringCopy(subject.Handle, id, nullptr);
}

EFI_STRING_ID EngineExpressionEnvironment::AddString(const ExpressionSubject &subject, const CHAR16 *text) {
  return ScratchString(subject.Handle, text);
}

std::span<const UINT8> EngineExpressionEnvironment::RuleExpression(const ExpressionSubject &subject, UINT8 ruleId) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(subject.PageIndex, &page))) return {};
  const ControlInfo *rule = FindOnPage(
      *page, [ruleId](const ControlInfo &c) { return c.Type() == control_type::kRule && c.QuestionId == ruleId; });
  if (rule == nullptr) return {};
  // The record's condition is the rule's first expression opcode; without
  // one, the expression follows the RULE header.
  const UINT8 *start = rule->Condition();
  if (start == nullptr && rule->Question() != nullptr) start = rule->Question() + kRuleHeaderSize;
  if (start == nullptr) return {};
  const std::span<const UINT8> package = OpcodeBytesOf(start);
  if (package.empty()) return {};
  return package.subspan(static_cast<UINTN>(start - package.data()));
}

bool EngineExpressionEnvironment::FindPageOfFormSet(const EFI_GUID &formSet, UINT16 &pageIndex) {
  return ::FindPageOfFormSet(formSet, &pageIndex) == EFI_SUCCESS;
}

DevicePathMatch EngineExpressionEnvironment::FindPageOfDevicePath(const CHAR16 *devicePathText, UINT16 &pageIndex) {
  if (gHiiDatabase == nullptr) return DevicePathMatch::None;
  DevicePathMatch match = DevicePathMatch::None;
  for (UINT32 index = 0; index < GetPageCount(); ++index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(index, &page)) || !page->HasHandle() || page->ParentPage != 0) continue;
    EFI_HANDLE driver = nullptr;
    if (EFI_ERROR(gHiiDatabase->GetPackageListHandle(gHiiDatabase, page->Handle(), &driver))) continue;
    EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
    if (EFI_ERROR(gBS->HandleProtocol(driver, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path)))) continue;
    PoolPtr<CHAR16> text(DevicePathToText(path));
    if (!text || StrCmp(text.get(), devicePathText) != 0) continue;
    if (match == DevicePathMatch::One) return DevicePathMatch::Several;
    match = DevicePathMatch::One;
    pageIndex = static_cast<UINT16>(index);
  }
  return match;
}

EFI_UNICODE_COLLATION_PROTOCOL *EngineExpressionEnvironment::Collation() {
  static EFI_UNICODE_COLLATION_PROTOCOL *collation = nullptr;
  if (collation == nullptr) LocateUnicodeCollation(&collation);
  return collation;
}

EFI_STATUS EngineExpressionEnvironment::ReadStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset,
                                                  UINTN width, UINT64 &value) {
  for (UINT32 index = 0; index < SetupVariableCount(); ++index) {
    const VariableInfo *variable = SetupVariableInfo(index);
    if (variable == nullptr || variable->VarStoreId != varStoreId ||
        variable->HiiHandle != reinterpret_cast<UINT64>(subject.Handle))
      continue;
    value = 0;
    return GetVariableValue(index, offset, width, &value, FALSE);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EngineExpressionEnvironment::WriteStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset,
                                                   UINTN width, UINT64 value) {
  for (UINT32 index = 0; index < SetupVariableCount(); ++index) {
    const VariableInfo *variable = SetupVariableInfo(index);
    if (variable == nullptr || variable->VarStoreId != varStoreId ||
        variable->HiiHandle != reinterpret_cast<UINT64>(subject.Handle))
      continue;
    return SetVariableValue(index, offset, width, &value);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS EvaluateExpression(const ControlInfo &control, ExpressionValue &value, UINT64 &length) {
  value = ExpressionValue::Of(ExpressionType::Other);
  length = 0;
  const std::span<const UINT8> package = OpcodeBytesOf(control.ConditionOpcode);
  if (package.empty()) return EFI_INVALID_PARAMETER;
  RecycleScratchStrings();
  EngineExpressionEnvironment environment;
  ExpressionEvaluator evaluator(environment, SubjectOf(control));
  return evaluator.Evaluate(package.subspan(static_cast<UINTN>(control.Condition() - package.data())), value, length);
}

EFI_STATUS EvaluateValueExpression(const UINT8 *expression, const ControlInfo &control, ExpressionValue &value) {
  value = ExpressionValue::Of(ExpressionType::Undefined);
  const std::span<const UINT8> package = OpcodeBytesOf(expression);
  if (package.empty()) return EFI_INVALID_PARAMETER;
  RecycleScratchStrings();
  EngineExpressionEnvironment environment;
  ExpressionEvaluator evaluator(environment, SubjectOf(control));
  return evaluator.EvaluateValue(package.subspan(static_cast<UINTN>(expression - package.data())), value);
}
