// The operations of processor kind 1, which keeps its frequency id offset
// by 16 in units of 100 MHz over a power-of-two divisor, and its memory
// clock in the DRAM controllers of device 0x18.
#pragma once

#include "engine/core/post_cpu_info.h"

namespace cpu_info {

// The table with every operation filled; kind and flag left clear.
CpuInfoOps Kind1Operations();

}  // namespace cpu_info
