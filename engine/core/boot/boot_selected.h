// The boot that follows a boot menu: the entry the user chose, then, when
// it returns, every other entry the user left enabled.
#pragma once

#include "platform/uefi/types.h"

// The entry a boot menu chose, counted as BootNthOption counts in
// "BootOrder" order; 0 after Esc.
extern UINT16 gBootNowSelection;

// Nothing when setup was asked for instead. Otherwise boots the selection;
// if that returns, boots the other enabled entries in "BootOrder" order.
void BootSelectedThenOthers();
