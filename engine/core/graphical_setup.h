// The calls by which the engine hands over to the graphical setup, which
// lives above it.
#pragma once

#include "platform/uefi/types.h"

extern UINT8 gInGraphicalSetup;

// Runs the graphical setup; EFI_NOT_FOUND while the build has none, so
// that the handshake goes on to boot.
EFI_STATUS LaunchGraphicalSetup();
