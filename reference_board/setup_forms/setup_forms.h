// The board's setup driver: registers the board's setup formset with HII
// on a handle of its own, and serves the formset's varstores ("Setup",
// "Zephy", "ZephyConfig" and the overclocking settings) through Config
// Access, as UEFI variables of the same names.
#pragma once

#include "platform/uefi/system_table.h"

// Image entry: installs the handle, its Config Access and the package list.
EFI_STATUS EFIAPI SetupFormsEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
