// The image's view of the firmware: the handles and service tables the
// image entry records before anything else runs.
#pragma once

#include "platform/uefi/system_table.h"

extern EFI_HANDLE gImageHandle;
extern EFI_SYSTEM_TABLE *gST;
extern EFI_BOOT_SERVICES *gBS;
extern EFI_RUNTIME_SERVICES *gRT;

// Records the entry arguments unless they are already recorded.
void RecordImageServices(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
