// The driver's entry: registers the engine's strings, loads the setup data,
// builds the variable cache, installs the engine's protocols and starts
// following the console. A failed start leaves nothing behind.
#pragma once

#include "platform/uefi/system_table.h"

extern EFI_HII_HANDLE gEngineHiiHandle;
extern EFI_HANDLE gPostManagerHandle;

EFI_STATUS EFIAPI SetupEngineEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);

// Releases what a setup session built (refresh events, the forms' tables
// after telling the forms they close, variable cache, measuring tables)
// and resets the console. Safe on state that was never built; the setup
// data blob stays loaded. Returns status.
EFI_STATUS SetupEngineStartCleanup(EFI_STATUS status);
