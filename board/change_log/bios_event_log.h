// "BiosEventLog": the changes of the last save, kept in a variable of the
// board as NUL-terminated UTF-16 strings, the time stamp first, with no
// count and no padding.
#pragma once

#include "board/change_log/change_entries.h"
#include "platform/pool.h"
#include "platform/uefi/types.h"
#include "resources/board/board_variables.h"

// Kept under the board's GUID.
inline constexpr CHAR16 kBiosEventLogName[] = u"BiosEventLog";

// The text of a log: each string and its NUL, one after the other.
struct ChangeLogText {
  PoolPtr<CHAR16> Text;
  UINTN Size = 0;  // bytes
};

// The stamp, then every entry, in order; empty when out of memory.
ChangeLogText BuildChangeLogText(const CHAR16 *stamp, const ChangeEntries &entries);

// Replaces the variable with the text.
EFI_STATUS WriteBiosEventLog(const ChangeLogText &log);

// The strings of the variable, the stamp first; the last one may end at
// the end of the data without a NUL. None when it is missing, unreadable
// or empty.
void ReadBiosEventLog(ChangeEntries &lines);
