// The debug console line of the board's applications.
#include "reference_board/common/debug_report.h"

#include <stdarg.h>

#include "platform/print.h"
#include "reference_board/common/debug_port.h"

namespace board {

void Report(const CHAR8 *format, ...) {
  CHAR8 line[kDebugReportSize] = {};
  va_list arguments;
  va_start(arguments, format);
  AsciiVSPrint(line, sizeof line, format, arguments);
  va_end(arguments);
  WriteDebugLine(line);
}

}  // namespace board
