// Plus and minus on a one-of that holds one place of the boot, driver or
// legacy device order: the new value is the option of the neighbouring
// place, so that stepping moves the option instead of walking the list.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Whether the question's variable is one of the orders stepped this way.
bool IsOrderQuestion(const ControlInfo &info);

// The value of the place before (up) or after the question's own place in
// the cached order. The first place going up, the last enabled place going
// down and a disabled place give the place's own value. EFI_NOT_FOUND
// without a cached order (or a current legacy group), EFI_INVALID_PARAMETER
// for a place outside it.
EFI_STATUS StepOrderQuestion(const ControlInfo &info, BOOLEAN up, UINT16 *value);
