// The chooser of the boot menu that POST asked for: the bootable entries a
// user may see, in boot order, and "Enter Setup". It records the choice
// for the boot-menu hook, which boots it.
#pragma once

#include "platform/uefi/types.h"

// Sets gBootNowSelection to the chosen entry (0 when none was chosen), or
// gEnterSetup for "Enter Setup". The option-list pop-up's status.
EFI_STATUS ShowBootOptionPopup();
