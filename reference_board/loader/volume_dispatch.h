// Hands the board's firmware volume to the DXE dispatcher, so that the
// drivers in it load as if they had been in the flash from the start.
#pragma once

#include <span>

#include "platform/uefi/protocols/image.h"

namespace board {

// The DXE services table from the configuration table, or NULL.
EFI_DXE_SERVICES *FindDxeServices();

// Copies the volume to pages of its own (the dispatcher reads the files
// from there long after this call), announces it and runs the dispatcher.
EFI_STATUS DispatchVolume(EFI_DXE_SERVICES &dxe, std::span<const UINT8> volume);

}  // namespace board
