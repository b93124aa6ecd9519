// The processor's and chipset's registers that the clock and memory
// operations read: model-specific registers come through
// platform/hardware.h directly; these are the indirect ones.
#pragma once

#include "platform/uefi/types.h"

namespace cpu_info {

// A dword of memory-mapped configuration space (bus 0 starts at its base).
UINT32 ReadConfigurationDword(UINTN address);
void WriteConfigurationDword(UINTN address, UINT32 value);

// A register of the system-management network, through its index and
// data pair in configuration space.
UINT32 ReadSmn(UINT32 address);

// A byte of the upper CMOS bank.
UINT8 ReadUpperCmos(UINT8 index);

// The platform's 8-bit configuration value by PCD token; 0 when the
// platform has no PCD protocol.
UINT8 ReadPcd8(UINTN token);

}  // namespace cpu_info
