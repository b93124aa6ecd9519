// What a drive's 512 bytes of ATA IDENTIFY data tell the storage lines:
// its model, whether it is a packet (ATAPI) device, and its capacity.
#pragma once

#include <span>

#include "platform/uefi/types.h"

inline constexpr UINTN kIdentifyDataBytes = 512;
inline constexpr UINTN kDriveModelChars = 40;

struct DriveIdentity {
  CHAR8 Model[kDriveModelChars + 1] = {};  // trailing blanks cut
  bool Packet = false;
  UINT64 Bytes = 0;
};

// False when the data is shorter than kIdentifyDataBytes.
bool ParseDriveIdentity(std::span<const UINT8> identify, DriveIdentity *drive);
