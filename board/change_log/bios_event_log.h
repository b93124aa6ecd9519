// "BiosEventLog": the changes of the last save, kept in a variable of the
// board as NUL-terminated UTF-16 strings, the time stamp first, with no
// count and no padding.
#pragma once

#include "board/change_log/change_entries.h"
#include "platform/pool.h"
#include "platform/uefi/types.h"

// {4034591C-48EA-4CDC-864F-E7CB61CFD0F2}: the board's setup variables.
inline constexpr EFI_GUID kBoardSetupVariableGuid = {
    0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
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
