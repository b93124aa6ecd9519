// The board's boot options: one for each disk it finds, made the way
// removable media are booted (the default file of a file system, or the
// device itself). Options for the firmware's built-in applications are
// dropped; options for the disks already listed are kept with their
// numbers. BootOrder lists the kept ones in their old order, then the new.
#pragma once

#include "platform/uefi/types.h"

namespace board {

struct BootOptionsSummary {
  UINTN Disks = 0;
  UINTN Created = 0;
  UINTN Dropped = 0;
};

EFI_STATUS RefreshBootOptions(BootOptionsSummary &summary);

}  // namespace board
