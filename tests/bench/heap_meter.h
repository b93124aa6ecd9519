// The bytes the process holds in its heap, now and at most since the last
// reset. The bench replaces the C allocator's entry points with counting
// ones, so every block counts: the driver's pool (which the simulated
// firmware takes from this heap), its C++ objects and the drawing library's
// buffers, as the driver takes them all from pool on a board.
#pragma once

#include <cstddef>

namespace heap_meter {

size_t LiveBytes();
size_t PeakBytes();
// The peak starts again from what is live now.
void ResetPeak();

}  // namespace heap_meter
