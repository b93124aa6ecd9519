// The engine's instance of the setup interface protocol
// (platform/uefi/protocols/setup_interface.h): the variable cache and its
// table, setup variables by index, message and edit boxes, the
// settings-profile page and the standard defaults.
#pragma once

#include "platform/uefi/protocols/setup_interface.h"

extern SetupInterfaceProtocol gSetupInterfaceProtocol;

// The setup-data-ready hook's engine part: installs the protocol on the
// driver's image handle (once per power-on) and announces it.
void InstallSetupInterface();
