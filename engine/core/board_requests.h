// Requests that the board's setup pages and tools leave for the end of
// POST: a pending wizard or update page, and a pending secure erase.
#pragma once

// May set the boot flow to the wizard-or-update request.
void CheckWizardOrUpdateRequest();
// May ask for setup to be entered.
void ReadSecureEraseVariable();
