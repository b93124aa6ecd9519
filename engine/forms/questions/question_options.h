// The options a question offers: the two fixed ones of a checkbox, or the
// ONE_OF_OPTIONs of a one-of or ordered list that no suppress-if hides.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Frees the arrays passed in (when set) and allocates new ones: the
// options' string ids and values, count entries each. textHandle receives
// the engine's own package for a checkbox and is left alone otherwise (the
// texts are then the control's formset's). values may be NULL. For an
// interactive question callbackFlag becomes 1 and questionId its id.
EFI_STATUS GetQuestionOptions(const ControlInfo &control, EFI_HII_HANDLE *textHandle, UINT16 **stringIds,
                              UINT64 **values, UINT16 *count, UINT16 *callbackFlag, UINT16 *questionId);

// The IFR value type of the first offered option; false when none is offered.
bool FirstOfferedOptionType(const ControlInfo &control, UINT8 *type);
