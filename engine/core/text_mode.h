// Choosing the console's text mode to match the engine's text screen.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINTN kFallbackColumns = 80;
inline constexpr UINTN kFallbackRows = 24;

// Resets ConOut and sets the mode whose size equals the text screen; with
// none, the text screen becomes 80 x 24 and mode 0 is set.
EFI_STATUS SelectTextMode();

// The size of ConOut's current mode; false, and both 0, without a console
// or a mode it can tell the size of.
bool QueryConsoleSize(UINTN *columns, UINTN *rows);
