// Reading one key press with a time limit, and matching the shift state of
// a press against the one a hot key asks for.
#pragma once

#include "platform/uefi/protocols/console.h"

// The console input's key service; NULL while no keyboard is connected.
CORE_KEY_CODE_PROTOCOL *ConsoleKeyCode();

// Waits at most timeout (100 ns units) for a key on the console input.
// EFI_NOT_READY when none came in time or the press was a bare shift or
// toggle change. Keys pending behind the first are dropped.
EFI_STATUS ReadKeyWithTimeout(KeyRecord *key, UINT64 timeout);

// TRUE when actual satisfies wanted. A wanted pair of left and right bits
// (shift, control, alt, logo) is met by either key of the pair.
bool CompareKeyShiftState(UINT32 actual, UINT32 wanted);
