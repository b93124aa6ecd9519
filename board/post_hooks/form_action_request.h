// The browser action a formset's callback asks for while the graphical
// setup runs: the setup's own confirmations for reset, submit and exit,
// and its page operations for the form requests.
#pragma once

#include "platform/uefi/types.h"

// By the UEFI browser action request: reset, submit and exit show their
// confirmation; form submit (and exit) saves the current page's tree,
// form discard (and exit) reads it back without asking; the exits go back
// to the page of the current top-menu entry; anything else does nothing.
// The visited-page list is emptied every time. Returns 0.
EFI_STATUS BoardHandleFormActionRequest(UINTN request);
