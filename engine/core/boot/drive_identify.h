// A drive's model name from the identify data its bus driver reports
// through Disk Info: ATA IDENTIFY DEVICE on IDE and AHCI buses, NVMe
// Identify Controller on NVMe. The data comes from the drive, so every
// read is bounded and a name that is not plain text is no name.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/protocols/disk_info.h"
#include "platform/uefi/types.h"

inline constexpr UINTN kDriveModelLength = 40;

struct DriveModel {
  CHAR16 Text[kDriveModelLength + 1] = {};
};

// The model number of ATA IDENTIFY DEVICE data (words 27-46, each word's
// high byte first), blanks around it removed.
std::optional<DriveModel> AtaModelName(std::span<const UINT8> identify);
// Whether ATA IDENTIFY data reports a Serial ATA drive: word 76 (Serial
// ATA capabilities) is implemented and names a signalling speed.
bool IsSerialAtaDrive(std::span<const UINT8> identify);
// The model number of NVMe Identify Controller data (bytes 24-63).
std::optional<DriveModel> NvmeModelName(std::span<const UINT8> identify);
// Asks the drive's Disk Info for its identify data and reads the model in
// the layout of its bus; none for other buses or on any failure.
std::optional<DriveModel> DiskInfoModelName(EFI_DISK_INFO_PROTOCOL *diskInfo);
