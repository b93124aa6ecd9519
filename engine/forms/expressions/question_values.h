// Question values by id on the engine's tables, typed by the question's
// kind, and the environment through which expressions of the loaded
// formsets read them.
#pragma once

#include "engine/forms/expressions/expression_environment.h"
#include "engine/forms/ifr/form_tables.h"

// The value of the first question with that id on the page (then on the
// other pages of the page's formset): ONE_OF and NUMERIC as numbers of
// their size, CHECKBOX as BOOLEAN, DATE and TIME as such, STRING and
// PASSWORD as a new string of their text, ORDERED_LIST as a BUFFER. value
// keeps the caller's cell when no question has the id or the question has
// no storage. While a no-submit-if or inconsistent-if (validation) is
// evaluated, its own record answers first. EFI_NOT_FOUND for a page without
// a formset.
EFI_STATUS GetQuestionValueById(UINT16 questionId, UINT16 pageIndex, ExpressionValue &value,
                                const UINT8 *validation = nullptr);
// Writes the value's bytes (at most 8, the question's width) into the
// current values. EFI_SUCCESS when no question has the id.
EFI_STATUS SetQuestionValueById(UINT16 questionId, UINT16 pageIndex, const ExpressionValue &value);
// The first page of the formset; EFI_INVALID_PARAMETER when none.
EFI_STATUS FindPageOfFormSet(const EFI_GUID &formSet, UINT16 *pageIndex);

class EngineExpressionEnvironment : public ExpressionEnvironment {
 public:
  EFI_STATUS QuestionValue(const ExpressionSubject &subject, UINT16 questionId, UINT16 pageIndex,
                           ExpressionValue &value) override;
  CHAR16 *StringText(const ExpressionSubject &subject, EFI_STRING_ID id) override;
  EFI_STRING_ID AddString(const ExpressionSubject &subject, const CHAR16 *text) override;
  std::span<const UINT8> RuleExpression(const ExpressionSubject &subject, UINT8 ruleId) override;
  bool FindPageOfFormSet(const EFI_GUID &formSet, UINT16 &pageIndex) override;
  DevicePathMatch FindPageOfDevicePath(const CHAR16 *devicePathText, UINT16 &pageIndex) override;
  EFI_UNICODE_COLLATION_PROTOCOL *Collation() override;
  EFI_STATUS ReadStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset, UINTN width,
                       UINT64 &value) override;
  EFI_STATUS WriteStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset, UINTN width,
                        UINT64 value) override;
};

// The condition or VALUE at the control's condition opcode, in the
// control's context.
EFI_STATUS EvaluateExpression(const ControlInfo &control, ExpressionValue &value, UINT64 &length);
// A READ, WRITE or VALUE opener and its scope, for the control's question.
EFI_STATUS EvaluateValueExpression(const UINT8 *expression, const ControlInfo &control, ExpressionValue &value);
