// The action a formset's callback asks the browser for, answered by the
// board: leaving, saving all and resetting ask in the message pop-up; the
// form requests submit or discard the page tree of the page shown.
#pragma once

#include "platform/uefi/types.h"

EFI_STATUS BoardFormActionRequest(UINTN actionRequest);
