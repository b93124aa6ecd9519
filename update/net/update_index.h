// The update index: a small text that lists the firmware releases of a
// board, each as a version, a release date and the path of its archive.
// The parser turns it into records, the newest release first.
#pragma once

#include <span>

#include "platform/uefi/types.h"

inline constexpr UINTN kIndexRecordLimit = 20;
// Record 0's version when the index holds no complete entry.
inline constexpr UINT64 kNoIndexVersion = 101;

struct IdxRecord {
  CHAR8 *ModuleName = nullptr;  // not filled by the parser
  CHAR16 *Name = nullptr;       // file name of the archive
  UINT64 Version = 0;
  UINT16 Year = 0;
  UINT8 Month = 0;
  UINT8 Day = 0;
  CHAR16 *ROMPath = nullptr;  // directory of the archive
};

// Allocates kIndexRecordLimit records into *records and fills one for each
// complete entry, in the order read, except that the entry with the
// highest version is moved to record 0. *count is the number of complete
// entries.
EFI_STATUS AnalyzeIdx(std::span<const CHAR8> text, IdxRecord **records, UINT64 *count);
// Frees the records' names and the array.
void FreeIdxRecords(IdxRecord *&records);

// Parts of the parser, each reading the value after its tag up to the end
// of the tag's line. Value is the text from the tag's start to the end.
void GetReleaseDate(std::span<const CHAR8> value, IdxRecord *record);
// 0 when the record got its directory and name, 0xFF when the line has no
// separator or no file name, or memory ran out.
UINT8 GetPath(std::span<const CHAR8> value, IdxRecord *record);
