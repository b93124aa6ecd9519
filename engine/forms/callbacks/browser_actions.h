// The browser action a driver asks for when its callback returns.
#pragma once

#include "platform/uefi/protocols/hii.h"

// Submit or discard the page tree of pageIndex (the page of the question
// whose callback asked); reset, submit-all and exit are the board's
// confirmations and are not acted on here. The visited-page list is
// emptied afterwards.
EFI_STATUS HandleFormActionRequest(EFI_BROWSER_ACTION_REQUEST request, UINT16 pageIndex);
