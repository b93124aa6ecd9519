// A directory's entries as a tool's file browser lists them: every
// directory, and the files whose names hold one of two patterns.
#pragma once

#include <memory>

#include "board/file_system/file_system_list.h"

// Four arrays of Count entries each, index i describing one entry, in the
// order the directory gave them. Releases them when it goes.
struct DirectoryListing {
  DirectoryListing() = default;
  DirectoryListing(const DirectoryListing &) = delete;
  DirectoryListing &operator=(const DirectoryListing &) = delete;
  ~DirectoryListing();

  UINT64 Count = 0;
  CHAR16 **Names = nullptr;
  UINT8 *IsDirectory = nullptr;
  UINT64 *FileSizes = nullptr;  // 0 for a directory
  EFI_TIME *ModificationTimes = nullptr;
};

// The entries of the directory path names, "." left out and ".." kept. A
// file is kept when its name contains pattern0 or pattern1 (case-sensitive;
// an empty pattern matches every name). Null when the list has no volume
// or the directory cannot be opened or read as one.
std::unique_ptr<DirectoryListing> ReadDirectoryEntries(const FileSystemList &list, const CHAR16 *directory,
                                                       const CHAR16 *pattern0, const CHAR16 *pattern1);
