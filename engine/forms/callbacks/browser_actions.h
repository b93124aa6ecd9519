// The browser action a driver asks for when its callback returns.
#pragma once

#include "platform/uefi/protocols/hii.h"

// Reset, submit-all and exit ask the user first ("Reset Without Saving",
// "Save & Exit Setup", "Exit Without Saving") and discard or save all
// values on agreement; leaving setup is the setup pages' part. The form
// requests submit or discard the page tree of the page shown
// (gCurrentPageId). The visited-page list is emptied afterwards.
// While the graphical setup runs, the request goes to its handler instead,
// when the board gave one.
EFI_STATUS HandleFormActionRequest(EFI_BROWSER_ACTION_REQUEST request);
extern EFI_STATUS (*gGraphicalFormActionRequest)(UINTN request);
