// The firmware core's pointer protocol as the board provides it: the
// position and buttons of the USB pointers, read through the members the
// setup calls. It is installed whether or not a pointer is attached.
#pragma once

#include "platform/uefi/protocols/console.h"
#include "platform/uefi/system_table.h"

namespace board {

// Member 8's modes.
enum class PointerMode : UINT32 { Off = 0, Relative = 2, Absolute = 3 };

CORE_POINTER_PROTOCOL *CorePointer();

}  // namespace board

// Image entry: installs the protocol on a new handle and starts reading the
// USB pointers there are and those that arrive later.
EFI_STATUS EFIAPI CorePointerEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
