// Finds USB mice and tablets through USB I/O and keeps an interrupt
// transfer running on each, feeding its reports to the pointer state.
#pragma once

#include "reference_board/pointer/pointer_state.h"

namespace board {

// Starts reading every pointer among the USB I/O handles not read yet.
void AttachUsbPointers(PointerState &state);

// Watches for USB I/O handles that arrive later.
EFI_STATUS WatchForUsbPointers(PointerState &state);

}  // namespace board
