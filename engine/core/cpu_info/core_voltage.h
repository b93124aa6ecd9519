// The core voltage that the power controller reports, for the kinds that
// report one.
#pragma once

#include "platform/uefi/types.h"

namespace cpu_info {

// (248 - the voltage id) steps of 625; 0 when the id is past the base.
UINT64 ReadCoreVoltage();

}  // namespace cpu_info
