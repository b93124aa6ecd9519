// One solid-state drive that the secure-erase page lists: what its row
// shows, what its identify data said about its security and capacity, and
// how to reach it (the board's SATA device, or an NVMe namespace through
// its controller's pass thru).
#pragma once

#include <array>

#include "platform/uefi/protocols/nvme_pass_thru.h"
#include "platform/uefi/protocols/sata_controller.h"
#include "platform/uefi/types.h"

inline constexpr UINTN kDrivePortChars = 10;
inline constexpr UINTN kDriveNameChars = 40;
inline constexpr UINTN kDriveCapacityChars = 23;

// The ATA security word (identify word 128) of a SATA drive.
struct AtaSecurityState {
  bool EnhancedEraseSupported = false;
  bool CountExpired = false;
  bool Frozen = false;
  bool Locked = false;
  bool Enabled = false;
  bool Supported = false;
};

// How an NVMe controller can erase: not at all, by a user-data erase, or
// also by a cryptographic erase.
enum class NvmeEraseSupport : UINT8 {
  None = 0,
  UserData = 1,
  Cryptographic = 2,
};

// The status a row shows.
enum class DriveStatus : UINT8 {
  Ready,
  Frozen,
  Locked,
  NotSupported,
};

struct ErasableDrive {
  BoardSataDevice *Sata = nullptr;  // SATA drives only
  CHAR16 Port[kDrivePortChars + 1] = {};
  CHAR16 Name[kDriveNameChars + 1] = {};  // padded with blanks
  DriveStatus Status = DriveStatus::NotSupported;
  CHAR16 Capacity[kDriveCapacityChars + 1] = {};
  AtaSecurityState Security{};
  UINT32 CapacityGigabytes = 0;
  UINT32 CapacityTenths = 0;
  UINT16 EraseTime = 0;  // identify word 89

  bool IsNvme = false;
  UINT8 FormatAttributes = 0;  // identify controller byte 524
  UINT16 AdminCommands = 0;    // identify controller bytes 256-257
  NvmeEraseSupport EraseSupport = NvmeEraseSupport::None;
  UINT32 NamespaceId = 0;
  EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL *PassThru = nullptr;
};

// The drives of one run of the setup, in the order they were found: NVMe
// drives first.
class ErasableDriveList {
 public:
  static constexpr UINTN kCapacity = 16;

  void Clear() { count_ = 0; }
  // A fresh record at the end; null when the list is full.
  ErasableDrive *Append();
  UINTN Count() const { return count_; }
  ErasableDrive *At(UINTN index) { return index < count_ ? &drives_[index] : nullptr; }

 private:
  std::array<ErasableDrive, kCapacity> drives_{};
  UINTN count_ = 0;
};

// The text of a status, as the rows show it in every language.
const CHAR16 *DriveStatusText(DriveStatus status);

// Whether the drive has any way to be erased.
bool CanBeErased(const ErasableDrive &drive);
