// What the driver sets up at entry before anything is shown: the POST
// message area's size, and the operating system's request to boot to the
// firmware's user interface.
#pragma once

#include "platform/uefi/types.h"

// Bit 0 of "OsIndicationsSupported" and "OsIndications".
inline constexpr UINT64 kOsIndicationBootToFirmwareUi = 1;

// The default and first implementation of the driver-entry hook.
void InitScreenAndBootFlow();

// Announces that this firmware can boot to its user interface, and turns a
// pending request of the operating system into the boot-flow request that
// opens setup. Returns the status of the step that ended it.
EFI_STATUS SetOsIndicationsBootFlow();
