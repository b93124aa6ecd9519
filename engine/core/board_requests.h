// Requests that the board's setup pages and tools leave for the end of
// POST: a pending wizard or update page, and a pending secure erase.
#pragma once

#include "platform/uefi/types.h"

// May set the boot flow to the wizard-or-update request. The status of
// reading the update request (a missing variable is no request).
EFI_STATUS CheckWizardOrUpdateRequest();
// May ask for setup to be entered.
void ReadSecureEraseVariable();
