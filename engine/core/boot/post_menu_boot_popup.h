// The boot-device chooser of the post manager's menu: the boot-now entries
// and "Enter Setup" in one menu box. It records the choice for the boot
// that follows (BootSelectedThenOthers) and is what the boot-device pop-up
// hook lists, for a module that raises it.
#pragma once

#include "platform/uefi/types.h"

// The post manager's failure, or the menu's status. Esc raises the
// before-boot hook and leaves the selection at 0.
EFI_STATUS ShowPostMenuBootDevicePopup();
// The same for the hook table, whose implementations return nothing.
void RunPostMenuBootDevicePopup();
