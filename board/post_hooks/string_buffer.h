// One string buffer that the board pages reuse for all their tooltip and
// help texts: it grows when a string does not fit and keeps its size.
#pragma once

#include "platform/uefi/protocols/hii.h"

// Reads the string into *buffer (a pool block of *size bytes, or NULL),
// replacing the block with one of the size the string needs when it is
// too small. EFI_OUT_OF_RESOURCES when that allocation fails.
EFI_STATUS HiiGetStringGrowBuffer(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN *size, CHAR16 **buffer);
