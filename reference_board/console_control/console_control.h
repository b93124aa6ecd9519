// Console Control for a firmware that lacks it: remembers whether the
// screen is in text or graphics mode and says whether a graphics output
// exists. The console itself draws the same either way.
#pragma once

#include "platform/uefi/system_table.h"

// Image entry: installs the protocol on the console-output handle, or on a
// handle of its own when there is no console output yet.
EFI_STATUS EFIAPI ConsoleControlEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
