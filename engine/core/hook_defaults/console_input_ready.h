// Tells the board's drivers that the console input is there, once, so that
// those waiting for keys can start: an event group signalled when ConIn
// exists, or as soon as a text input arrives.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kConsoleInputReadyGroupGuid = {
    0x1BB13967, 0x8B24, 0x411B, {0x98, 0x28, 0x18, 0xD2, 0x85, 0xA9, 0xCC, 0x4D}};

// Whether the late path already signalled the group on this power-on.
extern bool gConsoleInputReadySignalled;

// Of the POST logo hook (last) and of the text POST screen hook.
void SignalConsoleInputReady();
