// The text-mode boot-device chooser: a "BBS MENU" box in the text screen
// listing the boot-now entries, eight at a time with scroll marks, moved
// by the arrow keys. It records the choice for the boot that follows
// (BootSelectedThenOthers); the boot-device pop-up hook falls back to it
// when the hook table lists nothing.
#pragma once

#include "platform/uefi/types.h"

// Copies at most n characters of source and zero-fills the rest of the n;
// the result is 0 when the source was shorter than n, else 1.
UINTN CopyStringPadded(CHAR16 *destination, const CHAR16 *source, UINTN n);

// Without a console output nothing happens. Enter chooses the entry under
// the highlight; Esc chooses none (selection 0) after the before-boot hook.
// Hidden entries (no name) are not listed.
void ShowTextBootDevicePopup();
