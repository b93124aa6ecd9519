// What an expression reads and changes outside itself: question values,
// the strings of the formset's package, rules, storage and the case rules
// of the platform. The engine's tables provide one; tests provide others.
#pragma once

#include <span>

#include "engine/forms/expressions/expression_value.h"
#include "platform/uefi/protocols/misc.h"

// Whose expression runs: the page it is on and the question that THIS
// names. A no-submit-if or inconsistent-if under evaluation is recorded so
// that questions named inside it resolve to its own record.
struct ExpressionSubject {
  EFI_HII_HANDLE Handle = nullptr;
  UINT16 PageIndex = 0;
  UINT16 QuestionId = 0;
  const UINT8 *Validation = nullptr;
};

// The page that a QUESTION_REF3 device path text names.
enum class DevicePathMatch { None, One, Several };

class ExpressionEnvironment {
 public:
  virtual ~ExpressionEnvironment() = default;

  // The question's value typed by its kind. value holds the caller's
  // default cell, which stays when the question has no storage.
  virtual EFI_STATUS QuestionValue(const ExpressionSubject &subject, UINT16 questionId, UINT16 pageIndex,
                                   ExpressionValue &value) = 0;
  // A pool copy of the string's text, NULL when it has none.
  virtual CHAR16 *StringText(const ExpressionSubject &subject, EFI_STRING_ID id) = 0;
  // Adds text in every language of the subject's package; 0 on failure.
  virtual EFI_STRING_ID AddString(const ExpressionSubject &subject, const CHAR16 *text) = 0;
  // The opcodes of the page's rule from its first expression opcode to the
  // end of the package; empty when the page has no such rule.
  virtual std::span<const UINT8> RuleExpression(const ExpressionSubject &subject, UINT8 ruleId) = 0;
  virtual bool FindPageOfFormSet(const EFI_GUID &formSet, UINT16 &pageIndex) = 0;
  virtual DevicePathMatch FindPageOfDevicePath(const CHAR16 *devicePathText, UINT16 &pageIndex) = 0;
  // Unicode Collation, NULL when the platform has none.
  virtual EFI_UNICODE_COLLATION_PROTOCOL *Collation() = 0;
  // The store of the subject's formset with that varstore id, at offset.
  virtual EFI_STATUS ReadStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset, UINTN width,
                               UINT64 &value) = 0;
  virtual EFI_STATUS WriteStore(const ExpressionSubject &subject, UINT16 varStoreId, UINT16 offset, UINTN width,
                                UINT64 value) = 0;
};
