// Loading a defaults set (standard, manufacturing, or another cache of the
// same form) into the current values, question by question: a driver that
// sets its own default is asked first, the orders are rebuilt whole from
// their defaults, and installed passwords are kept.
#pragma once

#include "engine/core/variable_cache.h"
#include "engine/forms/text/message_box_control.h"

// With a record, asks it first; a refusal loads nothing. Requests a reset.
void LoadDefaultValues(VariableCache *defaults, const MessageBoxRecord *record);

// Replaces the current "BootOrder" (variable 7) or "DriverOrder" (23) with
// its default made whole for the options present now: numbers of no
// option dropped, the options the default lacks appended, hidden ones
// last; every option of it counts as enabled.
void LoadDefaultOrder(UINT32 index, const VariableCacheEntry &defaults);
