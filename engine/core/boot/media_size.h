// The size of the disk a boot path leads to, as boot entry names show it:
// the path must pass a disk controller's port (ATAPI, USB, SATA or the
// board's legacy drive node), and the size is the whole disk's, even when
// the path ends on one of its partitions.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

// The board's legacy drive node (BBS type, subtype 9): the PCI location of
// a disk's controller and the drive number the compatibility module gave
// the disk. Block devices of disks that can boot in legacy mode carry it.
inline constexpr UINT8 BBS_LEGACY_DRIVE_DP = 0x09;
#pragma pack(push, 1)
struct BBS_LEGACY_DRIVE_DEVICE_PATH {
  EFI_DEVICE_PATH_PROTOCOL Header;
  UINT8 Bus;
  UINT8 Device;
  UINT8 Function;
  UINT8 DriveNumber;
};
#pragma pack(pop)
static_assert(sizeof(BBS_LEGACY_DRIVE_DEVICE_PATH) == 8);

// False when the path passes no such port, no block device is on it, its
// media is absent or its block size unknown.
bool MediaSizeInMegabytes(const EFI_DEVICE_PATH_PROTOCOL *path, UINT64 *megabytes);

void TrimTrailingBlanks(CHAR16 *text);
