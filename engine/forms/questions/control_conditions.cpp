#include "engine/forms/questions/control_conditions.h"

#include "engine/core/boot_password.h"
#include "engine/core/post_manager_protocol.h"
#include "engine/core/setup_engine_entry.h"
#include "engine/forms/expressions/expression_evaluator.h"
#include "engine/forms/expressions/question_values.h"
#include "engine/forms/hii_strings.h"
#include "engine/forms/questions/question_accessors.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "resources/engine_strings.h"

namespace {

using State = ControlConditionState;

// Deeper nesting than this counts as unreadable.
constexpr UINTN kMaxOpenScopes = 64;
// The message box with one button.
constexpr UINT8 kMessageBoxOk = 1;
constexpr UINTN kErrorString = offsetof(IfrErrorCondition, Error);

enum class AccessMode : UINT32 { Conditions = 0, Grey = 2, Hide = 3 };

State StateOfKind(IfrOp op) {
  switch (op) {
    case IfrOp::SuppressIf:
    case IfrOp::DisableIf:
      return State::Hidden;
    case IfrOp::GrayOutIf:
      return State::Greyed;
    case IfrOp::InconsistentIf:
      return State::InconsistentTrue;
    case IfrOp::NoSubmitIf:
      return State::NoSubmitTrue;
    default:
      return State::Active;
  }
}

bool IsValidationOpener(IfrOp op) { return op == IfrOp::NoSubmitIf || op == IfrOp::InconsistentIf; }

// Innermost first: a state replaces an active, inconsistent or no-submit
// result, replaces a grey only to hide, and nothing replaces hidden.
State Fold(const State *states, UINTN count) {
  State result = State::Active;
  for (UINTN i = count; i-- > 0;) {
    const State state = states[i];
    if (result == State::Hidden) break;
    if (result == State::Greyed) {
      if (state == State::Hidden) result = state;
    } else if (state != State::Active) {
      result = state;
    }
  }
  return result;
}

bool ConditionHolds(const ControlInfo &control, const UINT8 *opener) {
  ControlInfo copy;
  CopyMem(&copy, &control, sizeof(copy));
  copy.ConditionOpcode = opener;
  ExpressionValue value;
  UINT64 length = 0;
  return EvaluateExpression(copy, value, length) == EFI_SUCCESS && value.IsTrue();
}

struct Verdict {
  State Result = State::Active;
  const UINT8 *Validation = nullptr;  // the no-submit-if or inconsistent-if the walk stopped after
};

Verdict WalkConditions(const ControlInfo &control) {
  Verdict verdict;
  const std::span<const UINT8> package = OpcodeBytesOf(control.ConditionOpcode);
  if (package.empty()) return verdict;
  const UINT8 *question = control.Question();
  State states[kMaxOpenScopes] = {};
  UINTN depth = 0;
  bool first = true;
  UINTN offset = static_cast<UINTN>(control.Condition() - package.data());
  while (offset < package.size()) {
    const IfrOpcode opcode(package, offset);
    if (!opcode.Valid()) return {};
    if (opcode.Address() == question) break;
    if (opcode.IsCondition()) {
      const bool holds = ConditionHolds(control, opcode.Address());
      const State state = holds ? StateOfKind(opcode.Op()) : State::Active;
      if (first && holds && opcode.Op() != IfrOp::GrayOutIf) {
        verdict.Result = state;
        if (IsValidationOpener(opcode.Op())) verdict.Validation = opcode.Address();
        return verdict;
      }
      first = false;
      const auto extent = ExpressionEvaluator::ExpressionExtent(package.subspan(offset));
      if (!extent.Ok || depth == kMaxOpenScopes) return {};
      states[depth++] = state;
      offset += extent.End;
      // The walk ends after a no-submit-if or inconsistent-if, whose state
      // counts even when its expression ran into its END.
      if (IsValidationOpener(opcode.Op())) {
        verdict.Validation = opcode.Address();
        break;
      }
      if (extent.ClosedScope) --depth;
      continue;
    }
    if (opcode.Op() == IfrOp::End) {
      if (depth == 0) return {};  // the chain closed without reaching the question
      --depth;
      offset = opcode.NextOffset();
      continue;
    }
    if (opcode.Op() == IfrOp::Form || opcode.Op() == IfrOp::FormMap) {
      offset = opcode.NextOffset();
      continue;
    }
    if (opcode.IsStatement() && opcode.Scope()) {
      const UINTN end = IfrScopeEnd(package, offset);
      if (end == 0) return {};
      // A statement whose scope holds the question is entered, not passed.
      const bool holdsQuestion = question != nullptr && question > opcode.Address() && question < package.data() + end;
      if (!holdsQuestion) {
        offset = end;
        continue;
      }
    }
    if (opcode.Scope()) {
      if (depth == kMaxOpenScopes) return {};
      states[depth++] = State::Active;
    }
    offset = opcode.NextOffset();
  }
  verdict.Result = Fold(states, depth);
  return verdict;
}

// READ, WRITE and the DEFAULT VALUE of a question of the standard form
// method run before its conditions; a READ's value becomes the question's.
void RunStandardMethodExpressions(const ControlInfo &control) {
  const IfrOpcode question = QuestionOf(control);
  if (!question.Valid() || !question.Scope()) return;
  const UINTN end = IfrScopeEnd(question.Package(), question.Offset());
  for (IfrOpcode opcode = question.Next(); opcode.Valid() && opcode.Offset() < end; opcode = opcode.Next()) {
    ExpressionValue value;
    if (opcode.Op() == IfrOp::Read) {
      if (EvaluateValueExpression(opcode.Address(), control, value) == EFI_SUCCESS &&
          value.Type != ExpressionType::Undefined)
        SetQuestionValueById(control.QuestionId, control.PageIndex, value);
    } else if (opcode.Op() == IfrOp::Write) {
      EvaluateValueExpression(opcode.Address(), control, value);
    } else if (opcode.Op() == IfrOp::Default) {
      const IfrOpcode next = opcode.Next();
      if (next.Valid() && next.Op() == IfrOp::Value) EvaluateValueExpression(next.Address(), control, value);
    }
  }
}

State ApplyAccessMode(const ControlInfo &control, State evaluated) {
  const auto mode =
      static_cast<AccessMode>((control.Flags & control_flags::kAccessModeMask) >> control_flags::kAccessModeShift);
  if (mode == AccessMode::Conditions) return evaluated;
  if (CurrentAccessLevel() != AccessLevel::User) return State::Active;
  if (mode == AccessMode::Grey) return State::Greyed;
  if (mode == AccessMode::Hide) return State::Hidden;
  return State::Active;
}

bool ShowValidationError(EngineString title, const ControlInfo &control, const UINT8 *validation) {
  POST_MANAGER_PROTOCOL *postManager = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gPostManagerProtocolGuid, nullptr, reinterpret_cast<void **>(&postManager))))
    return false;
  PoolPtr<CHAR16> heading(GetHiiStringCopy(gEngineHiiHandle, static_cast<EFI_STRING_ID>(title), nullptr));
  PoolPtr<CHAR16> message(GetHiiStringCopy(control.Handle(), OpcodeAt(validation).U16(kErrorString), nullptr));
  UINT8 selection = 0;
  postManager->DisplayMessageBox(heading ? heading.get() : const_cast<CHAR16 *>(u""),
                                 message ? message.get() : const_cast<CHAR16 *>(u""), kMessageBoxOk, &selection);
  return true;
}

// The first record of the page of the given type whose condition holds.
bool ShowFirstHolding(UINT32 pageIndex, UINT16 type, State holding, EngineString title) {
  PageInfo *page = nullptr;
  if (EFI_ERROR(GetPageInfo(pageIndex, &page)) || !page->HasHandle()) return false;
  for (UINT32 i = 0; i < page->ControlCount; ++i) {
    const ControlInfo *control = GetControlAtOffset(page->ControlOffsets()[i]);
    if (control == nullptr || control->Type() != type) continue;
    const Verdict verdict = WalkConditions(*control);
    if (ApplyAccessMode(*control, verdict.Result) == holding && verdict.Validation != nullptr)
      return ShowValidationError(title, *control, verdict.Validation);
  }
  return false;
}

}  // namespace

ControlConditionState CheckControlCondition(const ControlInfo &control) {
  if ((control.Flags & control_flags::kReadWriteExpressions) != 0) RunStandardMethodExpressions(control);
  if (control.ConditionOpcode == nullptr) return ApplyAccessMode(control, State::Active);
  return ApplyAccessMode(control, WalkConditions(control).Result);
}

ControlConditionState CheckOptionCondition(const ControlInfo &control, const void *condition, const void *option) {
  ControlInfo record{};
  record.HiiHandle = control.HiiHandle;
  record.VariableIndex = kNoVariable;
  record.PageIndex = control.PageIndex;
  record.QuestionId = control.QuestionId;
  record.ConditionOpcode = condition;
  record.QuestionOpcode = option;
  return CheckControlCondition(record);
}

UINTN ConditionScopeLength(const void *opcode) {
  const IfrOpcode opener = OpcodeAt(opcode);
  if (!opener.Valid() || !opener.IsCondition()) return 0;
  const UINTN end = IfrScopeEnd(opener.Package(), opener.Offset());
  return end == 0 ? 0 : end - opener.Offset();
}

bool CheckInconsistentIf(UINT32 pageIndex) {
  return ShowFirstHolding(pageIndex, control_type::kInconsistentIf, State::InconsistentTrue,
                          EngineString::InconsistencyError);
}

bool CheckNoSubmitIf() {
  for (UINT32 index = 0; index < GetPageCount(); ++index)
    if (ShowFirstHolding(index, control_type::kNoSubmitIf, State::NoSubmitTrue, EngineString::SubmitError)) return true;
  return false;
}
