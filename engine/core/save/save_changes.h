// Saving the setup's values: every setup variable written from the current
// cache through its own storage, the boot and driver orders and the legacy
// device order turned back into their stored forms, and the saves the exit
// page offers (with a question, without one, and followed by a reset).
#pragma once

#include "engine/forms/text/message_box_control.h"

// Set by "Save & reset"; the discarding operations keep gResetRequested
// only while it is set.
extern UINT8 gChangesSaved;

// With a record, asks it first (a refusal saves nothing). FALSE when the
// save was refused or blocked, or when a variable could not be written:
// the others are still written and the user is told.
BOOLEAN SaveChanges(const MessageBoxRecord *record);
void SaveChangesWithoutPrompt();
// Saves after the "Save & reset" question; when saved a reset is requested.
BOOLEAN SaveAndReset();
// After the "Exit Without Saving" question, the values go back to what
// storage holds. TRUE to leave setup.
BOOLEAN ExitWithoutSaving();
