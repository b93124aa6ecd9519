// The sign-on text: the board's sign-on record in the firmware volumes (or
// the engine's version line when it has none) completed with the engine's
// version numbers and build year.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The file that carries the sign-on record in a freeform section, and the
// GUID that opens the record's section.
inline constexpr EFI_GUID kSignOnFile = {0xA59A0056, 0x3341, 0x44B5, {0x9C, 0x9C, 0x6D, 0x76, 0xF7, 0x67, 0x38, 0x17}};
inline constexpr EFI_GUID kSignOnSectionGuid = {
    0x2EBE0275, 0x6458, 0x4AF9, {0x91, 0xED, 0xD3, 0xF4, 0xED, 0xB1, 0x00, 0xAA}};

// The formatted text, or NULL when neither the record nor the version line
// gives one. A format that would read anything but up to four numbers is
// not formatted.
PoolPtr<CHAR16> FormatSignOnText();
