#include "engine/forms/questions/condition_queries.h"

#include "engine/core/cached_values.h"
#include "engine/core/variable_cache.h"
#include "engine/forms/expressions/question_values.h"
#include "engine/forms/ifr/ifr_parser.h"
#include "engine/forms/questions/control_conditions.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"

namespace {

constexpr UINTN kMaxNesting = 64;
constexpr UINTN kEqQuestionId = offsetof(IfrEqIdVal, QuestionId);
constexpr UINTN kEqValue = offsetof(IfrEqIdVal, Value);
constexpr UINTN kEqListFirstValue = sizeof(IfrEqIdVal);
// The standard's manufacturing store also counts as the standard defaults.
constexpr UINT16 kDefaultIdAlsoStandard = 1;
constexpr UINT8 kDefaultIdLowByte = 0xFF;
constexpr UINTN kEntryValue = sizeof(UINT16);
constexpr UINTN kExpressionValueBytes = 22;

bool IsEq(IfrOp op) { return op == IfrOp::EqIdVal || op == IfrOp::EqIdValList; }

// The first EQ_ID_VAL or EQ_ID_VAL_LIST of the condition's expression.
IfrOpcode FirstEqOf(const IfrOpcode &condition, bool allowNot) {
  IfrOpcode opcode = condition.Next();
  if (allowNot && opcode.Op() == IfrOp::Not) opcode = opcode.Next();
  if (opcode.Valid() && IsEq(opcode.Op())) return opcode;
  return {};
}

UINT32 VariableOfQuestion(const ControlInfo &control, UINT16 questionId) {
  auto variableOn = [questionId](UINT32 pageIndex, UINT32 &index) {
    PageInfo *page = nullptr;
    if (EFI_ERROR(GetPageInfo(pageIndex, &page))) return false;
    for (UINT32 i = 0; i < page->ControlCount; ++i) {
      const ControlInfo *other = GetControlAtOffset(page->ControlOffsets()[i]);
      if (other != nullptr && other->QuestionId == questionId && other->QuestionOpcode != nullptr) {
        index = other->VariableIndex;
        return true;
      }
    }
    return false;
  };
  UINT32 index = kNoVariable;
  if (variableOn(control.PageIndex, index)) return index;
  for (UINT32 pageIndex = 0; pageIndex < GetPageCount(); ++pageIndex) {
    PageInfo *page = nullptr;
    if (pageIndex == control.PageIndex || EFI_ERROR(GetPageInfo(pageIndex, &page))) continue;
    if (page->HiiHandle == control.HiiHandle && variableOn(pageIndex, index)) return index;
  }
  return kNoVariable;
}

void StoreAt(const ControlInfo &control, const UINT8 *bytes, UINT16 width, bool alsoStandard) {
  const UINT16 offset = GetQuestionVarOffset(control);
  SetVariableValue(control.VariableIndex, offset, width, bytes);
  if (alsoStandard && gStdDefaultsCache.Exists())
    ReadWriteCachedValue(true, gStdDefaultsCache, control.VariableIndex, offset, width, const_cast<UINT8 *>(bytes));
}

}  // namespace

UINT16 GetEnclosingSuppressIfValue(const void *condition, const void *position) {
  const IfrOpcode first = OpcodeAt(condition);
  if (first.Op() != IfrOp::SuppressIf) return kNoEnclosingSuppressIf;
  const std::span<const UINT8> bytes = first.Package();
  // Offsets of the open scopes, and whether each is a suppress-if.
  UINTN open[kMaxNesting] = {};
  bool suppress[kMaxNesting] = {};
  UINTN depth = 0;
  for (IfrOpcode opcode = first; opcode.Valid(); opcode = opcode.Next()) {
    if (opcode.Address() == position) break;
    if (opcode.Op() == IfrOp::End) {
      if (depth == 0) return kNoEnclosingSuppressIf;
      --depth;
      continue;
    }
    if (opcode.Scope()) {
      if (depth == kMaxNesting) return kNoEnclosingSuppressIf;
      open[depth] = opcode.Offset();
      suppress[depth] = opcode.Op() == IfrOp::SuppressIf;
      ++depth;
    }
  }
  for (UINTN i = depth; i-- > 0;) {
    if (!suppress[i]) continue;
    for (IfrOpcode opcode = IfrOpcode(bytes, open[i]).Next(); opcode.Valid(); opcode = opcode.Next()) {
      if (opcode.Op() == IfrOp::EqIdVal) return opcode.U16(kEqValue);
      if (opcode.Op() == IfrOp::End || opcode.IsStatement() || opcode.IsCondition()) break;
    }
    return kNoEnclosingSuppressIf;
  }
  return kNoEnclosingSuppressIf;
}

UINT32 GetConditionVariableIndex(const ControlInfo &control) {
  const IfrOpcode condition = OpcodeAt(control.ConditionOpcode);
  if (condition.Op() != IfrOp::SuppressIf && condition.Op() != IfrOp::GrayOutIf) return kNoVariable;
  const IfrOpcode eq = FirstEqOf(condition, true);
  if (!eq.Valid()) return kNoVariable;
  return VariableOfQuestion(control, eq.U16(kEqQuestionId));
}

const UINT8 *FindConditionEqOpcode(const ControlInfo &control, UINT32 *variableIndex,
                                   std::optional<SpecialVariable> *record) {
  ControlInfo probe = control;
  UINT32 index = *variableIndex;
  for (UINTN tried = 0; tried < kMaxNesting; ++tried) {
    const IfrOpcode condition = OpcodeAt(probe.ConditionOpcode);
    if (!condition.Valid()) return nullptr;
    IfrOpcode candidate = condition;
    if (condition.Op() == IfrOp::SuppressIf || condition.Op() == IfrOp::GrayOutIf) {
      candidate = {};
      for (IfrOpcode opcode = condition.Next(); opcode.Valid(); opcode = opcode.Next()) {
        if (IsEq(opcode.Op())) {
          candidate = opcode;
          break;
        }
        if (opcode.Op() == IfrOp::End || opcode.IsStatement() || opcode.IsCondition()) break;
      }
    }
    // A condition on no stored question is passed over for the next one.
    if (index != kNoVariable && index >= SetupVariableCount()) return nullptr;
    const VariableInfo *variable = SetupVariableInfo(index);
    if (candidate.Valid() && variable != nullptr) {
      std::optional<SpecialVariable> special = FindSpecialVariable(variable->VendorGuid);
      if (special) {
        *variableIndex = index;
        if (record != nullptr) *record = special;
        return candidate.Address();
      }
    }
    // The next condition after this one's whole scope, while it comes before the question.
    const UINTN length = ConditionScopeLength(condition.Address());
    if (length == 0) return nullptr;
    const IfrOpcode next(condition.Package(), condition.Offset() + length);
    if (!next.Valid() || !next.IsCondition()) return nullptr;
    if (probe.QuestionOpcode != nullptr && next.Address() >= probe.Question()) return nullptr;
    probe.ConditionOpcode = next.Address();
    index = GetConditionVariableIndex(probe);
  }
  return nullptr;
}

UINT16 GetConditionCompareValue(const ControlInfo &control, std::optional<SpecialVariable> *record) {
  UINT32 index = GetConditionVariableIndex(control);
  const IfrOpcode eq = OpcodeAt(FindConditionEqOpcode(control, &index, record));
  if (eq.Op() == IfrOp::EqIdVal) return eq.U16(kEqValue);
  if (eq.Op() == IfrOp::EqIdValList) return eq.U16(kEqListFirstValue);
  return kNoCompareValue;
}

UINT8 *CloneControlOpcodes(UINTN optionCount, ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid()) return nullptr;
  const UINT8 *conditions = control.Condition();
  const UINTN before = conditions != nullptr && conditions < question.Address()
                           ? static_cast<UINTN>(question.Address() - conditions)
                           : 0;
  const UINTN size = before + question.Length() + kClonedOptionSize * optionCount + sizeof(IfrOpHeader);
  auto *block = static_cast<UINT8 *>(AllocateZeroPool(size));
  if (block == nullptr) return nullptr;
  if (before != 0) CopyMem(block, conditions, before);
  CopyMem(block + before, question.Address(), question.Length());
  control.ConditionOpcode = before != 0 ? block : nullptr;
  control.QuestionOpcode = block + before;
  RememberOpcodeBlock({block, size});
  return block + before;
}

UINT16 EvaluateDefaultExpression(const ControlInfo &control, UINT8 *value, UINTN valueSize) {
  ZeroMem(value, valueSize);
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid() || !question.Scope()) return 0;
  const UINTN end = IfrScopeEnd(question.Package(), question.Offset());
  for (IfrOpcode opcode = question.Next(); opcode.Valid() && opcode.Offset() < end; opcode = opcode.Next()) {
    if (opcode.Op() != IfrOp::Default) continue;
    ControlInfo copy = control;
    copy.ConditionOpcode = opcode.Next().Address();
    ExpressionValue result;
    UINT64 length = 0;
    if (EFI_ERROR(EvaluateExpression(copy, result, length))) return 0;
    UINT16 width = GetControlValueWidth(control);
    ReadDefaultValue(control.Handle(), static_cast<UINT8>(result.Type),
                     std::span<const UINT8>(result.Value, kExpressionValueBytes), &width, value, valueSize);
    return GetControlValueWidth(control);
  }
  return 0;
}

EFI_STATUS LoadResetButtonDefaults(const ControlInfo &control, UINT16 defaultId) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(control.PageIndex, &page)) || !page->HasHandle()) return EFI_UNSUPPORTED;
  for (UINT32 i = 0; i < page->ControlCount; ++i) {
    const ControlInfo *other = GetControlAtOffset(page->ControlOffsets()[i]);
    if (other == nullptr || other->QuestionOpcode == nullptr) continue;
    const UINT16 width = other->ValueWidthCopy;
    for (UINT32 entry = 0; entry < other->DefaultCount && width != 0; ++entry) {
      const UINT8 *bytes = other->DefaultEntry(entry);
      if ((bytes[0] & kDefaultIdLowByte) == (defaultId & kDefaultIdLowByte))
        StoreAt(*other, bytes + kEntryValue, width, false);
    }
    if ((other->Flags & control_flags::kDefaultFromExpression) != 0) {
      UINT8 value[kExpressionValueBytes] = {};
      const UINT16 valueWidth = EvaluateDefaultExpression(*other, value, sizeof(value));
      if (valueWidth != 0) StoreAt(*other, value, valueWidth, defaultId == kDefaultIdAlsoStandard);
    }
  }
  return EFI_SUCCESS;
}
