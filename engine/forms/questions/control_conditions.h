// Whether a control is active, greyed out or hidden, and whether one of
// its no-submit-if or inconsistent-if conditions holds: the chain of
// conditions around the control is walked from its first opcode to the
// question, each condition evaluated, and the states of the scopes still
// open at the question folded from the innermost outwards. A condition
// that cannot be evaluated counts as false; the walk goes on inside it.
#pragma once

#include "engine/forms/ifr/form_tables.h"

enum class ControlConditionState : UINT8 {
  Active = 0,
  Hidden = 1,  // suppressed or disabled
  Greyed = 3,
  InconsistentTrue = 4,
  NoSubmitTrue = 5,
};

// A nonzero access mode (flags bits 1-2, set by the setup-data build)
// overrides the conditions: at the user access level mode 2 greys and mode
// 3 hides; at every other level the control is active.
ControlConditionState CheckControlCondition(const ControlInfo &control);
// The same for an option of the control inside the given condition.
ControlConditionState CheckOptionCondition(const ControlInfo &control, const void *condition, const void *option);
// Bytes of a condition opener with its whole scope; 0 for other opcodes.
UINTN ConditionScopeLength(const void *opcode);

// The first inconsistent-if of the page that holds, or the first no-submit-if
// of any page that holds, shown in a message box. False when none holds or
// the post-manager protocol is missing.
bool CheckInconsistentIf(UINT32 pageIndex);
bool CheckNoSubmitIf();
