// The operations of processor kinds 2 and 3, which keep a frequency id in
// units of 200 MHz over a plain divisor, and their memory clock in the
// memory controllers on the system-management network. Kind 3 keeps no
// saved frequency and reports no core voltage.
#pragma once

#include "engine/core/post_cpu_info.h"

namespace cpu_info {

// The tables with every operation filled; kind and flag left clear.
CpuInfoOps Kind2Operations();
CpuInfoOps Kind3Operations();

}  // namespace cpu_info
