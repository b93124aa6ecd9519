// The picture a boot entry gets: which kind of device it boots, from the
// first node of the option's device path.
#pragma once

#include "platform/uefi/types.h"

enum class BootOptionClass : UINT8 {
  Floppy = 1,
  HardDisk = 2,  // and anything not named below
  Optical = 3,   // a legacy CD-ROM, and every UEFI disk named by its partition
  Usb = 5,
};

// A number without an option record is a hard disk.
BootOptionClass ClassifyBootOption(UINT16 optionNumber);
