// UEFI variable reads that grow their buffer to fit.
#pragma once

#include "platform/uefi/types.h"

// A pool buffer of *dataSize + 1 zero-filled bytes holding the variable, or
// NULL. The caller sets *dataSize to 0 first; the extra byte terminates
// ASCII text.
void *ReadVariableAlloc(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize);

// Reads into *buffer, a pool buffer of *dataSize bytes (or NULL), replacing
// it with a larger one when the variable does not fit.
EFI_STATUS ReadVariableInto(const CHAR16 *name, const EFI_GUID *guid, UINT32 *attributes, UINTN *dataSize,
                            void **buffer);
