// Reading a file's raw section out of whichever firmware volume holds it:
// pictures and fonts that travel in the firmware beside the driver.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

// Reads the first raw section of the file from the first of the volume
// handles that has it, into *buffer (of *size bytes) or, when *buffer is
// NULL, into a new pool block the caller frees. EFI_BUFFER_TOO_SMALL from
// a volume ends the search; EFI_NOT_FOUND when no volume has the file.
// The handle array is consumed in every case.
EFI_STATUS ReadFvFileSection(const EFI_GUID &fileName, void **buffer, UINTN *size, UINTN handleCount,
                             PoolPtr<EFI_HANDLE> handles);
