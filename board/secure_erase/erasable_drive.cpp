/*
 * Keeps the drive records in a fixed array and derives a row's status word and its erasability.
 */
#include "board/secure_erase/erasable_drive.h"

ErasableDrive *ErasableDriveList::Append() {
  if (count_ == kCapacity) return nullptr;
  // Clear resets only the count, so a reused slot may still hold an earlier drive.
  drives_[count_] = ErasableDrive{};
  return &drives_[count_++];
}

const CHAR16 *DriveStatusText(DriveStatus status) {
  switch (status) {
    case DriveStatus::Ready:
      return u"Ready";
    case DriveStatus::Frozen:
      return u"Frozen";
    case DriveStatus::Locked:
      return u"Locked";
    case DriveStatus::NotSupported:
      break;
  }
  return u"Not Supported";
}

bool CanBeErased(const ErasableDrive &drive) {
  return drive.IsNvme ? drive.EraseSupport != NvmeEraseSupport::None : drive.Security.Supported;
}
