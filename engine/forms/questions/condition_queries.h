// What other parts read out of a control's conditions without evaluating
// them: the value an enclosing suppress-if compares with, the variable a
// condition tests and the special-variable record that names it; copies
// of a question with its conditions for questions made at run time; and
// the defaults a reset button or a default expression gives.
#pragma once

#include <optional>

#include "engine/forms/ifr/form_tables.h"
#include "engine/forms/special/special_variables.h"

inline constexpr UINT16 kNoEnclosingSuppressIf = 0xFFFF;

// The EQ_ID_VAL constant of the innermost suppress-if around position, in
// a chain that begins with a suppress-if; kNoEnclosingSuppressIf otherwise.
UINT16 GetEnclosingSuppressIfValue(const void *condition, const void *position);
// The variable of the question that the chain's first suppress-if or
// gray-out-if tests (optionally through NOT) with EQ_ID_VAL or
// EQ_ID_VAL_LIST; kNoVariable when none.
UINT32 GetConditionVariableIndex(const ControlInfo &control);
// That comparison when its variable has a special-variable record, the
// record through record; the conditions after the first are tried in turn.
const UINT8 *FindConditionEqOpcode(const ControlInfo &control, UINT32 *variableIndex,
                                   std::optional<SpecialVariable> *record);
// The compared constant of FindConditionEqOpcode's comparison;
// kNoCompareValue when there is none.
UINT16 GetConditionCompareValue(const ControlInfo &control, std::optional<SpecialVariable> *record);

// Copies the conditions before the question and the question opcode into
// one pool block with room after it for optionCount options of up to
// kClonedOptionSize bytes and the END that closes them, and points the control at the copies. The block
// is the caller's; ForgetOpcodeBlock before freeing it.
inline constexpr UINTN kClonedOptionSize = 28;
UINT8 *CloneControlOpcodes(UINTN optionCount, ControlInfo &control);

// The value of the question's DEFAULT expression in the question's bytes
// (at least 8); its width.
UINT16 EvaluateDefaultExpression(const ControlInfo &control, UINT8 *value, UINTN valueSize);
// Writes every default of that id on the control's page into the current
// values, and the defaults that come from expressions.
EFI_STATUS LoadResetButtonDefaults(const ControlInfo &control, UINT16 defaultId);
