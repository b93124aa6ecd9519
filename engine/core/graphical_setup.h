// The calls by which the engine hands over to the graphical setup, which
// lives above it.
#pragma once

#include "platform/uefi/types.h"

extern UINT8 gInGraphicalSetup;

// Runs the graphical setup until the user leaves it; EFI_NOT_FOUND when
// the machine has no graphics output or no core pointer, or the build has
// no setup pages to show, so that the handshake goes on to boot.
EFI_STATUS LaunchGraphicalSetup();
// The one-time processing when setup is first entered in a power-on; later
// calls do nothing.
void SetupEntryProcessing();
