// The one-time processing when setup is first entered in a power-on: the
// setup-entry event around the setup-entry hook, and the progress code.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kSetupEntryEventGuid = {
    0x71202EEE, 0x5F53, 0x40D9, {0xAB, 0x3D, 0x9E, 0x0C, 0x26, 0xD9, 0x66, 0x57}};

// Set on the first run and never cleared.
extern UINT32 gSetupEntryDone;

void SetupEntryProcessing();
