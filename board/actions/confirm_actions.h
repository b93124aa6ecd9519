// What the message pop-up's buttons do with the action code they carry:
// "Ok" carries out the confirmed action, "Cancel" abandons it and returns
// to the page it came from.
#pragma once

#include "platform/uefi/types.h"

// The result of a boot of the shell, EFI_SUCCESS for every other code.
EFI_STATUS ConfirmationOk(UINT32 actionCode);
void ConfirmationCancel(UINT32 actionCode);

// The board's whole save: every setup value through the engine, after
// which changes are counted from the values saved. False when the save
// was refused (a no-submit-if holds) or a value could not be written;
// the caller then stays in setup and records nothing.
bool SaveBoardSettings();
// The save of Save & Exit and Save & Reset: the settings, then the
// favourites and the front page's order. False, with the user told, when
// any of them could not be written.
bool SaveBoardSettingsAndRecords();
