// Password values as the engine keeps them: a typed password copied into a
// buffer of the stored size and encoded, and the engine's own setup
// variable that holds the stored passwords.
#pragma once

#include "platform/uefi/types.h"

struct ControlInfo;

// A new zeroed pool buffer of size bytes holding the password, encoded in
// place by the password-encoding hook. An empty password is handed back
// itself, so the caller frees the result only when it differs from the
// password. NULL when the pool is exhausted.
CHAR16 *CopyAndEncodePassword(CHAR16 *password, UINTN size);

// Whether a password question holds a password: the first character of
// its current value, read over the question's maximum length, is not 0.
bool IsPasswordControlSet(const ControlInfo &control);

// A pool copy of the engine's setup variable: the cached value when it has
// the variable's full size, else the value in storage. *size receives the
// size of the value returned (0 with NULL).
UINT8 *ReadEngineSetupVariable(UINT64 *size);
