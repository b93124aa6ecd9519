// The SSD secure-erase page: the drives of the board with their port,
// name, status and capacity; a click on one leads through the warnings to
// its erase, and a frozen SATA drive through a restart that reopens the
// page. Confirmations go through the board's message pop-up, whose Ok
// carries the next step's action code.
#pragma once

#include "board/secure_erase/erasable_drive.h"
#include "board/secure_erase/erase_result.h"
#include "ui/runtime/setup/setup_node.h"

// The drives listed in this run of the setup, the one last clicked, and
// the result of the last attempt (Done until one is made).
extern ErasableDriveList gSecureEraseDrives;
extern ErasableDrive *gSelectedDrive;
extern EraseResult gEraseResult;

// At the start of the graphical setup: lists the drives and builds the
// page, unless "Setup" cannot be read or the SATA mode is not AHCI.
void BuildSecureErasePage();
// The board menu action: the page, or the note on the SATA mode when
// there is no page.
void OpenSecureErasePage(void *);

// A click on the row of drive index.
void SecureEraseRowClicked(UINTN index);
// Ok of the first warnings: a frozen SATA drive asks for the restart, any
// other drive gets the last warning.
void ContinueSecureErase();
// Ok of the last warning: the erase, then its result.
void RunSecureErase();
void ShowSecureEraseResult();
// The page again, with the row last focused.
void ShowSecureErasePageAgain();
// Esc and the Exit button: a Yes/No question.
void ConfirmLeaveSecureErase();
// Esc while the page is in front asks the question; on one of its pop-ups
// it answers Cancel. False when neither is in front.
bool SecureEraseEscape();

// Driver entry: the menu action and the page's build at setup start.
void RegisterSecureErase();
