// Driver Health repair of a boot device before it is booted.
#pragma once

#include "platform/uefi/device_path.h"

// Finds the Driver Health driver that manages the device, repairs the
// device when its driver asks for a repair, and succeeds only when the
// driver then reports it healthy. EFI_UNSUPPORTED otherwise. *repaired
// (when given) tells whether a repair was performed, so that a device that
// was healthy all along is not taken for one that has changed.
EFI_STATUS RepairDeviceIfUnhealthy(const EFI_DEVICE_PATH_PROTOCOL *devicePath, BOOLEAN *repaired = nullptr);
