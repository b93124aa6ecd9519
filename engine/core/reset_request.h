// Set when the values the user leaves setup with need a platform reset to
// take effect: defaults loaded, user defaults restored, a save-and-reset.
#pragma once

#include "platform/uefi/types.h"

extern UINT8 gResetRequested;
