// The board's hashing protocol: SHA-256 digests of memory blocks.
#pragma once

#include "platform/uefi/protocols/board_policy.h"
#include "platform/uefi/system_table.h"

namespace board {

// EFI_UNSUPPORTED for any algorithm but SHA-256.
EFI_STATUS EFIAPI HashBlock(const EFI_GUID *Algorithm, const void *Data, UINTN Size, UINT8 *Digest);

}  // namespace board

// Image entry: installs the protocol on a new handle.
EFI_STATUS EFIAPI BoardHashEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
