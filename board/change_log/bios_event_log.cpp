/*
 * Turns the list of changes into one block of strings for a firmware variable, and the variable
 * back into a list. BuildChangeLogText makes the block that WriteBiosEventLog stores, and
 * ReadBiosEventLog splits it at the NULs, which are the only separators.
 */
#include "board/change_log/bios_event_log.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "platform/strings.h"

namespace {

// Non-volatile keeps the log across resets, and runtime access leaves it readable once an
// operating system runs.
constexpr UINT32 kLogAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// Appends a copy of characters of text as one line of lines.
void AppendLine(ChangeEntries &lines, const CHAR16 *text, UINTN characters) {
  // The extra zeroed character is the NUL of the copy, as the source need not have one. Without
  // memory the line is left out.
  PoolPtr<CHAR16> line = PoolPtr<CHAR16>::AllocateZero((characters + 1) * sizeof(CHAR16));
  if (!line) return;
  CopyMem(line.get(), text, characters * sizeof(CHAR16));
  // Ownership moves to the list, which drops a line equal to an earlier one.
  lines.Append(static_cast<PoolPtr<CHAR16> &&>(line));
}

}  // namespace

ChangeLogText BuildChangeLogText(const CHAR16 *stamp, const ChangeEntries &entries) {
  // StrSize counts bytes with the NUL: the stamp "AB" takes 6 and an entry "C" takes 4, 10 in all.
  UINTN size = StrSize(stamp);
  for (UINT32 index = 0; index < entries.Count(); ++index) size += StrSize(entries.At(index));
  ChangeLogText log{PoolPtr<CHAR16>::AllocateZero(size), size};
  if (!log.Text) return {};
  UINT8 *at = reinterpret_cast<UINT8 *>(log.Text.get());
  CopyMem(at, stamp, StrSize(stamp));
  at += StrSize(stamp);
  for (UINT32 index = 0; index < entries.Count(); ++index) {
    CopyMem(at, entries.At(index), StrSize(entries.At(index)));
    at += StrSize(entries.At(index));
  }
  return log;
}

EFI_STATUS WriteBiosEventLog(const ChangeLogText &log) {
  // SetVariable with a size of 0 would delete the variable, so an empty text is refused and the
  // old log stays.
  if (!log.Text || log.Size == 0) return EFI_INVALID_PARAMETER;
  return gRT->SetVariable(const_cast<CHAR16 *>(kBiosEventLogName), &kBoardVariableGuid, kLogAttributes, log.Size,
                          log.Text.get());
}

void ReadBiosEventLog(ChangeEntries &lines) {
  UINTN size = 0;
  EFI_STATUS status =
      gRT->GetVariable(const_cast<CHAR16 *>(kBiosEventLogName), &kBoardVariableGuid, nullptr, &size, nullptr);
  // The first call offers no buffer and only asks for the size; a missing variable fails here too.
  if (status != EFI_BUFFER_TOO_SMALL || size < sizeof(CHAR16)) return;
  PoolPtr<CHAR16> data = PoolPtr<CHAR16>::AllocateZero(size);
  if (!data) return;
  status = gRT->GetVariable(const_cast<CHAR16 *>(kBiosEventLogName), &kBoardVariableGuid, nullptr, &size, data.get());
  if (EFI_ERROR(status)) return;
  const UINTN characters = size / sizeof(CHAR16);
  UINTN start = 0;
  for (UINTN at = 0; at < characters; ++at) {
    if (data[at] != 0) continue;
    // In the 5 characters of "AB" and "C", the NULs at 2 and 4 end the lines that start at 0 and
    // 3.
    AppendLine(lines, data.get() + start, at - start);
    start = at + 1;
  }
  if (start < characters) AppendLine(lines, data.get() + start, characters - start);
}
