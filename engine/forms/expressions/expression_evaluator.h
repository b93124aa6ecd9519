// The two IFR expression evaluators. Conditions (suppress-if, grey-out-if,
// disable-if, no-submit-if, inconsistent-if) and default VALUEs run in
// postfix order on a value stack until the first opcode that is not part
// of an expression; the value expressions of READ, WRITE and DEFAULT run
// over the scope of their opener. Every opcode is checked against the
// bytes it is given, so a malformed package fails instead of being read
// past its end.
#pragma once

#include <span>

#include "engine/forms/expressions/expression_environment.h"
#include "engine/forms/expressions/expression_opcodes.h"
#include "engine/forms/expressions/expression_stack.h"
#include "platform/pool.h"

class ExpressionEvaluator {
 public:
  ExpressionEvaluator(ExpressionEnvironment &environment, const ExpressionSubject &subject)
      : environment_(environment), subject_(subject) {}

  // bytes begins at the opener and runs to the end of its package. Openers
  // other than the five conditions and VALUE give EFI_SUCCESS, type OTHER
  // and length 0. length counts the bytes consumed, the closing END
  // included when the expression ends with one. Fails on a type mismatch,
  // a stack underflow, a zero divisor, a rule that refers to itself, or an
  // opcode that does not fit in bytes.
  EFI_STATUS Evaluate(std::span<const UINT8> bytes, ExpressionValue &result, UINT64 &length);

  // bytes begins at the opener (READ, WRITE, VALUE or MAP) whose scope
  // holds the expression, or at a single opcode. Type UNDEFINED when the
  // expression gives no value.
  EFI_STATUS EvaluateValue(std::span<const UINT8> bytes, ExpressionValue &result);

  static bool IsConditionOpener(UINT8 opcode);
  // Where the expression after the opener at the start of bytes ends: the
  // offset past it (past the END that closes the opener when the
  // expression runs into it), whether it ran into that END, and false when
  // an opcode does not fit in bytes. Whether or not the expression can be
  // evaluated.
  struct Extent {
    UINTN End = 0;
    bool ClosedScope = false;
    bool Ok = false;
  };
  static Extent ExpressionExtent(std::span<const UINT8> bytes);

 private:
  struct Opcode {
    ExpressionOpcode Code = ExpressionOpcode::End;
    std::span<const UINT8> Bytes;
    bool Scope = false;
  };
  // Rule ids being evaluated along the current chain of RULE_REFs.
  struct RuleChain {
    static constexpr UINTN kMaxDepth = 16;
    UINT8 Active[256 / 8] = {};
    UINTN Depth = 0;
  };

  ExpressionEvaluator(ExpressionEnvironment &environment, const ExpressionSubject &subject, RuleChain &rules)
      : environment_(environment), subject_(subject), rules_(&rules) {}

  static EFI_STATUS ReadOpcode(std::span<const UINT8> bytes, UINTN offset, Opcode &opcode);
  static bool IsExpressionOpcode(ExpressionOpcode code);

  EFI_STATUS Run(std::span<const UINT8> bytes, UINTN start, ExpressionValue &result, UINT64 &length);
  EFI_STATUS Step(const Opcode &opcode);
  EFI_STATUS ValueStep(const Opcode &opcode, std::span<const UINT8> bytes, UINTN &offset, bool &undefined);

  EFI_STATUS Question(UINT16 questionId, UINT16 pageIndex, ExpressionValue &value);
  EFI_STATUS PopQuestionId(UINT16 &questionId);
  EFI_STATUS Arithmetic(ExpressionOpcode code);
  EFI_STATUS Comparison(ExpressionOpcode code);
  EFI_STATUS Conditional();
  EFI_STATUS RuleReference(UINT8 ruleId);
  EFI_STATUS QuestionReference3(const Opcode &opcode);
  EFI_STATUS Map(std::span<const UINT8> bytes, UINTN &offset);

  EFI_STATUS ChangeCase(bool upper);
  EFI_STATUS Match();
  EFI_STATUS ToUint();
  EFI_STATUS ToString(UINT8 format);
  EFI_STATUS ToBoolean();
  EFI_STATUS Mid();
  EFI_STATUS Find(UINT8 format);
  EFI_STATUS Token();
  EFI_STATUS SpanOf(UINT8 flags);
  EFI_STATUS Catenate();
  EFI_STATUS Length();
  EFI_STATUS StringReference2();

  // The text of a STRING value: EFI_UNSUPPORTED for another type,
  // EFI_NOT_FOUND when the string has none.
  EFI_STATUS TextOf(const ExpressionValue &value, PoolPtr<CHAR16> &text);
  // The two operands on top, the upper one popped first.
  EFI_STATUS PopTwo(ExpressionValue &lower, ExpressionValue &upper);
  EFI_STATUS PushNewString(const CHAR16 *text);
  EFI_STATUS PopNumber(UINT64 &number);
  // The operands of FIND, TOKEN and SPAN: a number on top, then two
  // strings, the upper one second.
  EFI_STATUS PopTwoTextsAndNumber(PoolPtr<CHAR16> &lower, PoolPtr<CHAR16> &upper, UINT64 &number);

  ExpressionEnvironment &environment_;
  ExpressionSubject subject_;
  RuleChain ownRules_;
  RuleChain *rules_ = &ownRules_;
  ExpressionStack values_;
};
