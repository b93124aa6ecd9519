// The reference board's PPPoE link driver: without it nothing crosses a
// PPPoE link. It attaches a session link to every adapter's Simple Network
// as adapters appear, and follows the session-data record once the setup
// driver installs it.
#pragma once

#include "platform/uefi/system_table.h"

EFI_STATUS EFIAPI PppoeNetEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
