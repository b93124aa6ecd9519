// The easy mode's storage connectors: eight SATA ports and one M.2 socket,
// each with a ready-made line naming the drive attached or "N/A". The
// lines are built once, on the first entry into the graphical setup;
// drives that arrive later are not shown.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINT8 kStoragePortCount = 9;  // SATA6G_1 to SATA6G_8, then M.2
inline constexpr UINT8 kM2Port = 8;
inline constexpr UINTN kStoragePortLineChars = 128;  // with the terminator

// Finds the drives through Disk Info and writes every connector's line.
// Stops early, leaving "N/A" where nothing was found, on a processor the
// board does not know or a chipset it cannot confirm. A second call keeps
// the lines of the first.
EFI_STATUS CollectStorageDeviceInfo();

// *text points at the port's line, which stays the board's (no copy).
// EFI_NOT_READY before the lines were built, EFI_INVALID_PARAMETER for a
// port past the M.2 socket.
EFI_STATUS GetStoragePortText(UINT8 port, CHAR16 **text);
