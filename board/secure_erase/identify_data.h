// What the identify data of a drive tells the secure-erase page: for a
// SATA drive its 512 bytes of ATA IDENTIFY DEVICE, for an NVMe drive the
// 4096 bytes of Identify Controller and of Identify Namespace. Also the
// capacity text the rows show.
#pragma once

#include <optional>
#include <span>

#include "board/secure_erase/erasable_drive.h"

inline constexpr UINTN kAtaIdentifyBytes = 512;
inline constexpr UINTN kNvmeIdentifyBytes = 4096;

struct AtaIdentity {
  CHAR16 Name[kDriveNameChars + 1] = {};
  bool SolidState = false;  // word 217 reports a non-rotating medium
  AtaSecurityState Security{};
  UINT16 EraseTime = 0;
  UINT64 Bytes = 0;
};

// Null when the data is short.
std::optional<AtaIdentity> ParseAtaIdentify(std::span<const UINT8> identify);

inline constexpr UINTN kNvmeSerialChars = 20;

struct NvmeControllerIdentity {
  CHAR8 Serial[kNvmeSerialChars + 1] = {};  // trailing blanks cut
  CHAR16 Model[kDriveNameChars + 1] = {};
  UINT16 AdminCommands = 0;
  UINT8 FormatAttributes = 0;
};

std::optional<NvmeControllerIdentity> ParseNvmeControllerIdentify(std::span<const UINT8> identify);
// The namespace's capacity in bytes: its capacity in blocks times the block
// size of the LBA format it is formatted with.
std::optional<UINT64> ParseNvmeNamespaceBytes(std::span<const UINT8> identify);

// Admin command support (identify controller bytes 256-257): Format NVM.
inline constexpr UINT16 kNvmeFormatNvmSupported = 1u << 1;
// Format attributes (byte 524): cryptographic erase as part of a format.
inline constexpr UINT8 kNvmeCryptoEraseSupported = 1u << 2;

// Whole decimal gigabytes and the next digit, both cut, and the text
// "<whole>.<tenth>GB".
void SetDriveCapacity(ErasableDrive &drive, UINT64 bytes);

// The status a SATA drive's security word gives its row.
DriveStatus SataDriveStatus(const AtaSecurityState &security);
