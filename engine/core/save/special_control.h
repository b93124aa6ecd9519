// What choosing a special row of the text-mode setup does: the row's
// condition names a special-variable record and an entry, and the record's
// action runs for that entry (boot it, tell the formset, show a legacy
// group, write a variable again, list or act on Driver Health entries) or
// its files are booted.
#pragma once

#include "engine/forms/ifr/form_tables.h"

// TRUE when the action booted something or saved for a reset.
BOOLEAN HandleSpecialControl(ControlInfo &control);
