// One formatted line on the board's debug console, for the applications
// whose lines the machine tests read.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Formats as AsciiSPrint does, up to kDebugReportSize - 1 characters, and
// writes the text as one line.
inline constexpr UINTN kDebugReportSize = 200;
void Report(const CHAR8 *format, ...);

}  // namespace board
