#include "reference_board/loader/trace.h"

#include "platform/print.h"
#include "platform/strings.h"
#include "reference_board/common/debug_port.h"

namespace board {

void Trace(const CHAR8 *text) { WriteDebugLine(std::string_view(text, AsciiStrLen(text))); }

void TraceStatus(const CHAR8 *what, EFI_STATUS status) {
  CHAR8 line[160];
  const CHAR8 *name = StatusToName(status);
  UINTN length = 0;
  if (name != nullptr) {
    length = AsciiSPrint(line, sizeof(line), "%a: %a", what, name);
  } else {
    length = AsciiSPrint(line, sizeof(line), "%a: 0x%lx", what, status);
  }
  WriteDebugLine(std::string_view(line, length < sizeof(line) ? length : AsciiStrLen(line)));
}

}  // namespace board
