// The board's loader and boot code. The stock firmware starts it before its
// own boot manager; it dispatches the board's firmware volume, brings the
// devices up, makes the boot options and hands over to the setup engine's
// handshake. When the handshake fails it returns, and the stock boot
// manager carries on.
#pragma once

#include "platform/uefi/system_table.h"

// Image entry of the loader application.
EFI_STATUS EFIAPI BoardLoaderMain(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
