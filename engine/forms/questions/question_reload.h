// Reading a question's value again from where its variable is kept, for
// questions whose value another driver may change behind the setup's back.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// Reads the question's bytes again from its variable's storage: when they
// differ from the current values these take them; when they are the same
// an interactive question's driver is asked for the value (RETRIEVE).
// Dates and times of the clock or the wake-up time are left alone.
// EFI_UNSUPPORTED for a kind without a stored value or a stored variable
// too short for the question; EFI_NOT_FOUND without a current value.
EFI_STATUS LoadControlDefaultValue(const ControlInfo &control);
