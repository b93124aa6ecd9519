// The mounted volumes, as the tools that read and write files on a storage
// device see them: one list of every Simple File System volume, named in
// the shell's style ("fs2:\"), with a separate view of the USB volumes.
// A path always names its volume by its index in this list.
#pragma once

#include "platform/uefi/types.h"

struct FileSystemList {
  UINT64 VolumeCount = 0;
  UINT64 UsbCount = 0;
  // The volume index of the k-th USB volume.
  UINT64 *UsbVolumeIndex = nullptr;
  // One per volume: 1 for a USB volume.
  UINT8 *IsUsb = nullptr;
  // The firmware's handles, in its order; the volume index is the position.
  EFI_HANDLE *Handles = nullptr;
  // "fs%d:\" by volume index.
  CHAR16 **Names = nullptr;
  // "fs%d:\ [%d MB]" by volume index; the plain name when the volume's
  // size could not be read.
  CHAR16 **SizedNames = nullptr;
  // The Names entry of the k-th USB volume.
  CHAR16 **UsbNames = nullptr;
  // "fs%d:\ [USB %d MB]" numbered by k, the position among the USB volumes.
  CHAR16 **UsbSizedNames = nullptr;
};

extern FileSystemList gFileSystemList;

// Forgets the list's arrays (without releasing them) and builds it afresh.
// EFI_SUCCESS when at least one volume exists, else EFI_UNSUPPORTED.
EFI_STATUS RefreshFileSystemList();
// Empties the list and releases everything it holds. Always EFI_SUCCESS.
EFI_STATUS FreeFileSystemList();
// Empties list and releases everything it holds: for a list of one's own.
void ReleaseFileSystemList(FileSystemList &list);
// Fills list from the volumes present; false when there is none.
bool BuildFileSystemList(FileSystemList &list);
// The N of a path that begins "fsN:"; all ones past 2^64 - 1, 0 without a digit.
UINT64 ParseFileSystemIndex(const CHAR16 *path);
// Removes every leading and trailing character c from text, in place.
void TrimCharFromString(CHAR16 *text, CHAR16 c);
