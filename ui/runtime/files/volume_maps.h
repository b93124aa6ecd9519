// The handles of the platform's storage, listed afresh before each open so
// that a stick plugged in meanwhile is found: Block I/O, Firmware Volume 2,
// Load File and Simple File System handles, and each file system's label.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct HandleList {
  PoolPtr<EFI_HANDLE> Handles;
  UINTN Count = 0;

  EFI_HANDLE At(UINTN index) const { return index < Count ? Handles[index] : nullptr; }
};

struct VolumeMaps {
  HandleList BlockIo;
  HandleList FirmwareVolumes;
  HandleList LoadFile;
  HandleList FileSystems;
  // One pool label per file-system handle (NULL where the volume has none).
  CHAR16 **Labels = nullptr;
  UINTN LabelCount = 0;

  VolumeMaps() = default;
  VolumeMaps(const VolumeMaps &) = delete;
  VolumeMaps &operator=(const VolumeMaps &) = delete;
  ~VolumeMaps() { ClearLabels(); }
  void ClearLabels();
};

// Rebuilds the maps; lists that cannot be read stay empty.
void RefreshVolumeMaps(VolumeMaps &maps);

// The index of the file system whose label equals name (an "_" in name
// matching a space in the label, letters in any case); -1 when none does.
INTN FindVolumeByLabel(const VolumeMaps &maps, const CHAR8 *name, UINTN nameLength);
