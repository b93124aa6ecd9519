// The download window: the post manager's progress pop-up, refreshed every
// tenth of a second while the image is received. The timer only marks a
// refresh as due; the receive loop draws it, without reading input, so no
// key or click is handled in the middle of a transfer.
#pragma once

#include "platform/uefi/types.h"

// Open (when not open): the window at 0 %, the timer armed; the arming
// status. Close (when open): the timer closed first, then the window.
// Any other call: EFI_INVALID_PARAMETER.
EFI_STATUS ShowDownloadProgress(bool open, const CHAR16 *title, const CHAR16 *text);

// The timer's notify function: marks the refresh as due.
void EFIAPI DownloadProgressTimerCallback(EFI_EVENT event, void *context);

// Draws a due refresh with the download's share received; nothing when
// none is due.
void RunDueDownloadProgress();
