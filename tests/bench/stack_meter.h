// The deepest stack a piece of work uses: it runs on a thread of its own
// whose whole stack was first filled with a pattern, and the high-water
// mark is where the pattern was first overwritten, counted from the top.
#pragma once

#include <cstddef>
#include <functional>

namespace stack_meter {

// Runs work on a fresh thread with a stack of size bytes; the bytes of
// that stack work used at most, or 0 when no thread could be made.
size_t Run(size_t size, const std::function<void()> &work);

}  // namespace stack_meter
