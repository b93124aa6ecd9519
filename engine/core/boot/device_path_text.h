// A readable text of a device path, for Driver Health and the boot pages.
#pragma once

#include "platform/uefi/device_path.h"

inline constexpr UINTN kDevicePathTextCapacity = 512;  // characters, terminator included

// A new pool text; a longer path is cut at the capacity. NULL when out of
// memory.
CHAR16 *DevicePathToText(const EFI_DEVICE_PATH_PROTOCOL *path);
