#include "board/file_system/directory_listing.h"

#include "board/file_system/file_access.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/strings.h"

namespace {

bool Contains(const CHAR16 *name, const CHAR16 *pattern) {
  if (pattern == nullptr) return false;
  const UINTN length = StrLen(pattern);
  if (length == 0) return true;
  for (const CHAR16 *at = name; *at != 0; ++at) {
    if (StrnCmp(at, pattern, length) == 0) return true;
  }
  return false;
}

template <typename T>
bool Grow(T *&array, UINT64 count) {
  void *grown =
      ReallocatePoolCopy(array, static_cast<UINTN>(count * sizeof(T)), static_cast<UINTN>((count + 1) * sizeof(T)));
  if (grown == nullptr) return false;
  array = static_cast<T *>(grown);
  return true;
}

bool Append(DirectoryListing &listing, const EFI_FILE_INFO &info, bool directory) {
  CHAR16 *name = StrDuplicate(info.FileName);
  if (name == nullptr) return false;
  const UINT64 count = listing.Count;
  if (!Grow(listing.Names, count) || !Grow(listing.IsDirectory, count) || !Grow(listing.FileSizes, count) ||
      !Grow(listing.ModificationTimes, count)) {
    FreePool(name);
    return false;
  }
  listing.Names[count] = name;
  listing.IsDirectory[count] = directory ? 1 : 0;
  listing.FileSizes[count] = directory ? 0 : info.FileSize;
  listing.ModificationTimes[count] = info.ModificationTime;
  listing.Count = count + 1;
  return true;
}

// A file's bytes would read as entries.
bool IsDirectoryFile(EFI_FILE_PROTOCOL *file) {
  UINTN size = kFileInfoBytes;
  PoolPtr<EFI_FILE_INFO> info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
  if (!info) return false;
  EFI_STATUS status = file->GetInfo(file, &gEfiFileInfoGuid, &size, info.get());
  if (status == EFI_BUFFER_TOO_SMALL) {
    info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
    if (!info) return false;
    status = file->GetInfo(file, &gEfiFileInfoGuid, &size, info.get());
  }
  return !EFI_ERROR(status) && (info->Attribute & EFI_FILE_DIRECTORY) != 0;
}

}  // namespace

DirectoryListing::~DirectoryListing() {
  if (Names != nullptr) {
    for (UINT64 index = 0; index < Count; ++index) FreePoolAndNull(Names[index]);
  }
  FreePoolAndNull(Names);
  FreePoolAndNull(IsDirectory);
  FreePoolAndNull(FileSizes);
  FreePoolAndNull(ModificationTimes);
}

std::unique_ptr<DirectoryListing> ReadDirectoryEntries(const FileSystemList &list, const CHAR16 *directory,
                                                       const CHAR16 *pattern0, const CHAR16 *pattern1) {
  if (list.VolumeCount == 0) return nullptr;
  EFI_FILE_PROTOCOL *dir = OpenFileOnFileSystem(list, directory, EFI_FILE_MODE_READ);
  if (dir == nullptr) return nullptr;
  if (!IsDirectoryFile(dir)) {
    dir->Close(dir);
    return nullptr;
  }
  auto listing = std::make_unique<DirectoryListing>();
  UINTN capacity = kFileInfoBytes;
  PoolPtr<EFI_FILE_INFO> info = PoolPtr<EFI_FILE_INFO>::AllocateZero(capacity);
  while (info) {
    UINTN size = capacity;
    EFI_STATUS status = dir->Read(dir, &size, info.get());
    if (status == EFI_BUFFER_TOO_SMALL || (!EFI_ERROR(status) && size > capacity)) {
      if (size <= capacity) break;
      void *grown = ReallocatePoolCopy(info.get(), capacity, size);
      if (grown == nullptr) break;
      info.release();
      info.reset(static_cast<EFI_FILE_INFO *>(grown));
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status) || size == 0) break;
    info->FileName[(capacity - offsetof(EFI_FILE_INFO, FileName)) / sizeof(CHAR16) - 1] = 0;
    const bool isDirectory = (info->Attribute & EFI_FILE_DIRECTORY) != 0;
    if (StrCmp(info->FileName, u".") == 0) continue;
    if (!isDirectory && !Contains(info->FileName, pattern0) && !Contains(info->FileName, pattern1)) continue;
    if (!Append(*listing, *info, isDirectory)) break;
  }
  dir->Close(dir);
  return listing;
}
