// The top menu's actions on the advanced mode's frame: back (to the parent
// page, or the exit question on a top page) and the confirmations of
// loading previous values, loading defaults and saving.
#pragma once

#include "platform/uefi/types.h"

// The exit question when a top page is shown: leaving setup (menu action
// ExitWithoutSaving).
inline constexpr UINT32 kExitConfirmAction = 2;

// EFI_SUCCESS when it showed the exit question; EFI_UNSUPPORTED when it
// opened the parent page or no form page is current.
EFI_STATUS TopMenuBackHandler(void *ignored);

// Fill and show the message pop-up with their question; 0.
UINTN ConfirmLoadPreviousValues();
UINTN ConfirmLoadOptimizedDefaults();
UINTN ConfirmSaveAndExit();
