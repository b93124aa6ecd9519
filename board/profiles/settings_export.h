// The settings as a person reads them: every setting of the board's setup
// pages with its current value, one "prompt [value]" line each, after a
// time stamp, as the UTF-16 text the profile page saves to a stick.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct SettingsTextExport {
  // Byte-order mark, stamp, lines; each line ends in CR LF. No terminator.
  PoolPtr<CHAR16> Text;
  UINTN Size = 0;  // bytes
  UINT32 LineCount = 0;
};

// Collects the lines and, when there is at least one, builds the text
// stamped with time. EFI_NOT_FOUND when no setting was listed,
// EFI_OUT_OF_RESOURCES when the text could not be made.
EFI_STATUS BuildSettingsTextExport(SettingsTextExport &out, const EFI_TIME &time);
