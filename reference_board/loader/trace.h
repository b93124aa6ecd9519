// The loader's lines on the debug port: what it did and how that went.
#pragma once

#include "platform/uefi/types.h"

namespace board {

void Trace(const CHAR8 *text);
// "<what>: <status name>"
void TraceStatus(const CHAR8 *what, EFI_STATUS status);

}  // namespace board
