// The top menu's back action on the advanced mode's frame: to the parent
// page, or the exit question on a top page.
#pragma once

#include "platform/uefi/types.h"

// The exit question when a top page is shown: leaving setup (menu action
// ExitWithoutSaving).
inline constexpr UINT32 kExitConfirmAction = 2;

// EFI_SUCCESS when it showed the exit question; EFI_UNSUPPORTED when it
// opened the parent page or no form page is current.
EFI_STATUS TopMenuBackHandler(void *ignored);
