// The name a screen capture is saved under: the volume's root, then the
// two-digit year, month, day, hour, minute and second of the firmware
// clock, as in fs3:\181231235959.BMP.
#pragma once

#include "platform/uefi/types.h"

// Room for a volume name and the stamp.
inline constexpr UINTN kCaptureFileNameChars = 64;

// Writes volume's name and the stamp of time into name (chars characters
// with the terminator). The characters written.
UINTN FormatCaptureFileName(CHAR16 *name, UINTN chars, const CHAR16 *volume, const EFI_TIME &time);
// The same after prefix and a blank: the text of the saved message.
UINTN FormatCaptureSavedText(CHAR16 *text, UINTN chars, const CHAR16 *prefix, const CHAR16 *volume,
                             const EFI_TIME &time);
