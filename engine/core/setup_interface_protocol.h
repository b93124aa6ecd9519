// The engine's instance of the setup interface protocol
// (platform/uefi/protocols/setup_interface.h): the variable cache and its
// table, setup variables by index, message and edit boxes, the
// settings-profile page and the standard defaults.
#pragma once

#include "platform/uefi/protocols/setup_interface.h"

extern SetupInterfaceProtocol gSetupInterfaceProtocol;

// The board's profile page, which LaunchProfilePage runs once a USB volume
// is present; null while the board has none.
extern EFI_STATUS (*gProfilePageLauncher)(ProfileCallback callback);

// The setup-data-ready hook's engine part: installs the protocol on the
// driver's image handle (once per power-on) and announces it.
void InstallSetupInterface();
