// The chipset's registers that the slot scan reads: PCI Express
// configuration space mapped in memory, the GPIO pins with their IOMUX
// bytes, and the second GPIO pair.
#pragma once

#include "platform/uefi/types.h"

namespace chipset {

UINT8 ConfigRead8(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset);
UINT16 ConfigRead16(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset);
UINT32 ConfigRead32(UINT8 bus, UINT8 device, UINT8 function, UINT16 offset);

// The level of a presence pin after routing it to GPIO and making it an
// input.
bool ReadPinLevel(UINT8 pin, UINT8 iomuxValue);
// The level of the second GPIO pair, its input made ready first.
bool ReadSecondGpioLevel();

}  // namespace chipset
