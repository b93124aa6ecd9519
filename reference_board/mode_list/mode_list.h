// Graphics Output with the board's mode order. Each display whose modes
// need it gets a graphics output of the board's in place of its own, on
// the same handle: it lists the modes in the board's order and passes every
// call on to the display's own.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

// Wraps every display that has a device path and needs it.
void WrapDisplays();

}  // namespace board

// Image entry: wraps the displays there are and watches for new ones.
EFI_STATUS EFIAPI ModeListEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
