// The names of legacy boot devices: the description the device's option
// ROM gives, or else the port it sits on (from its device path) and its
// BBS device type, with the media size of a disk behind it.
#pragma once

#include <span>

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/legacy_bios.h"
#include "platform/uefi/types.h"

// The port text of the last messaging node of a kind that names a port;
// "Unknown" when there is none. identify is the drive's IDENTIFY data
// (empty when unknown): an ATAPI port of a Serial ATA drive is a "SATA"
// port.
void LegacyPortText(const EFI_DEVICE_PATH_PROTOCOL *path, std::span<const UINT16> identify, CHAR16 *port,
                    UINTN capacity);

// The IDENTIFY data that the HDD information holds for a BBS index: odd
// indices are the master of channel (index - 1) / 2, even ones its slave.
std::span<const UINT16> LegacyDriveIdentify(std::span<const HDD_INFO> hdd, UINT16 bbsIndex);

// The whole name, at most capacity - 1 characters: the option ROM's
// description or the port and type text, marked "M.2: " for a drive in
// one of the board's M.2 slots, with the disk's size after it. A device
// whose BBS entry has no handle with a device path (CD-ROMs aside) is
// found by the legacy drive node of its block device.
void LegacyDeviceName(const BBS_TABLE &entry, UINT16 bbsIndex, std::span<const HDD_INFO> hdd, CHAR16 *name,
                      UINTN capacity);
