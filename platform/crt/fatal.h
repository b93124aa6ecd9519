// The end of the road for the C and C++ runtimes: a failure no caller can
// handle (abort, a failed allocation that may not return null, a called pure
// virtual function).
#pragma once

// Reports what failed on the debug port and stops the processor.
[[noreturn]] void CrtFatal(const char *what);
