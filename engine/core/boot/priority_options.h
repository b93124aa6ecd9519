// The option lists of the priority questions. The boot page shows the boot
// order as a column of one-of questions, one per position, each storing
// one option number at its place of "BootOrder"; the driver order and the
// devices of the current legacy group are shown the same way. Their
// options depend on what is present at boot, so each question's list is
// rewritten in memory from the option lists, with a last option
// "Disabled" whose value is the list's marker. The language question is
// filled from the language table the same way.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Each builder points the control at a new copy of its opcodes with the
// options written after the question (CloneControlOpcodes); the copy is
// the caller's, as the control record is. A question without a first
// option to copy the options from is left as it is.

// The list's every option that is not hidden, then "Disabled"; the option
// at the question's position is marked the default.
void BuildBootPriorityOptions(ControlInfo &control, UINT32 position);
void BuildDriverPriorityOptions(ControlInfo &control, UINT32 position);
// The devices of the current legacy group, then "Disabled"; a one-of
// question is moved to its position among the group's entries.
void BuildLegacyGroupOptions(ControlInfo &control, UINT32 position);
// One option per language, the question moved to the engine's strings.
void FillLanguageQuestionOptions(ControlInfo &control);

// Forgets the string ids kept for the options between builds.
void FreePriorityOptionStrings();

// The comparison of the control's condition with a special variable, and
// the variable it tests; NULL when there is none.
const UINT8 *GetControlConditionValue(const ControlInfo &control, UINT32 *variableIndex);
