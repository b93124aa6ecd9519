// Byte routines over memory the caller owns.
#pragma once

#include "platform/uefi/types.h"

void CopyMem(void *destination, const void *source, UINTN length);
void SetMem(void *buffer, UINTN length, UINT8 value);
void ZeroMem(void *buffer, UINTN length);
// 0 when equal, else the difference of the first unequal bytes. Compares
// eight bytes at a time when both pointers share their alignment.
INTN CompareMem(const void *a, const void *b, UINTN length);
bool CompareGuid(const EFI_GUID &a, const EFI_GUID &b);
