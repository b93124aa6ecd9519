// The reference board's image provider: it serves the pictures of the
// board's image package while a registration of that package is open.
#pragma once

#include "platform/uefi/protocols/image_provider.h"
#include "platform/uefi/system_table.h"

EFI_STATUS EFIAPI ImageProviderEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
