#include "board/file_system/file_access.h"

#include "platform/services.h"
#include "platform/strings.h"

namespace {

// The list may be older than the volumes: a stick pulled since has taken
// its handle with it, and the handle must not be used.
bool StillMounted(EFI_HANDLE handle) {
  UINTN count = 0;
  EFI_HANDLE *handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(ByProtocol, &gEfiSimpleFileSystemProtocolGuid, nullptr, &count, &handles)) ||
      handles == nullptr) {
    return false;
  }
  bool found = false;
  for (UINTN index = 0; index < count && !found; ++index) found = handles[index] == handle;
  gBS->FreePool(handles);
  return found;
}

EFI_FILE_PROTOCOL *OpenRoot(EFI_HANDLE handle) {
  if (!StillMounted(handle)) return nullptr;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *fileSystem = nullptr;
  if (EFI_ERROR(gBS->OpenProtocol(handle, &gEfiSimpleFileSystemProtocolGuid, reinterpret_cast<void **>(&fileSystem),
                                  gImageHandle, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL)) ||
      fileSystem == nullptr) {
    return nullptr;
  }
  EFI_FILE_PROTOCOL *root = nullptr;
  if (EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root))) root = nullptr;
  return root;
}

// The file's information in a pool buffer, grown once when the firmware
// asks for more.
PoolPtr<EFI_FILE_INFO> ReadFileInfo(EFI_FILE_PROTOCOL *file, UINTN size) {
  PoolPtr<EFI_FILE_INFO> info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
  if (!info) return {};
  EFI_STATUS status = file->GetInfo(file, &gEfiFileInfoGuid, &size, info.get());
  if (status == EFI_BUFFER_TOO_SMALL) {
    info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
    if (!info) return {};
    status = file->GetInfo(file, &gEfiFileInfoGuid, &size, info.get());
  }
  if (EFI_ERROR(status)) return {};
  return info;
}

}  // namespace

EFI_FILE_PROTOCOL *OpenFileOnFileSystem(const FileSystemList &list, const CHAR16 *path, UINT64 mode) {
  if (list.VolumeCount == 0 || list.Handles == nullptr || path == nullptr) return nullptr;
  if (StrLen(path) > kMaxFilePathChars) return nullptr;
  const UINT64 volume = ParseFileSystemIndex(path);
  if (volume >= list.VolumeCount) return nullptr;
  const CHAR16 *name = path;
  while (*name != 0 && *name != u'\\') ++name;
  if (*name == 0) return nullptr;
  EFI_FILE_PROTOCOL *root = OpenRoot(list.Handles[volume]);
  if (root == nullptr) return nullptr;
  EFI_FILE_PROTOCOL *file = nullptr;
  if (EFI_ERROR(root->Open(root, &file, name, mode, 0))) file = nullptr;
  if (file != nullptr && mode == EFI_FILE_MODE_READ) file->SetPosition(file, 0);
  root->Close(root);
  return file;
}

UINTN ReadWholeFile(EFI_FILE_PROTOCOL *file, PoolPtr<UINT8> &buffer, UINTN *size, UINTN infoSize) {
  if (size == nullptr || file == nullptr) return 0;
  if (EFI_ERROR(file->SetPosition(file, 0))) return 0;
  PoolPtr<EFI_FILE_INFO> info = ReadFileInfo(file, infoSize != 0 ? infoSize : kFileInfoBytes);
  *size = 0;
  if (!info) return 0;
  UINTN wanted = static_cast<UINTN>(info->FileSize);
  buffer = PoolPtr<UINT8>::AllocateZero(wanted != 0 ? wanted : 1);
  if (!buffer) return 0;
  // A device may hand the file over in pieces.
  UINTN done = 0;
  while (done < wanted) {
    UINTN piece = wanted - done;
    if (EFI_ERROR(file->Read(file, &piece, buffer.get() + done))) return 0;
    if (piece == 0) break;
    done += piece;
  }
  *size = done;
  return done;
}

UINTN WriteFileBuffer(EFI_FILE_PROTOCOL *file, const void *buffer, UINTN *written, UINTN size) {
  if (written != nullptr) *written = 0;
  if (file == nullptr || buffer == nullptr || written == nullptr) return 0;
  if (EFI_ERROR(file->SetPosition(file, 0))) return 0;
  UINTN count = size;
  if (EFI_ERROR(file->Write(file, &count, buffer)) || count != size) return 0;
  // A file that was longer keeps no bytes of its old contents.
  PoolPtr<EFI_FILE_INFO> info = ReadFileInfo(file, kFileInfoBytes);
  if (!info) return 0;
  if (info->FileSize != size) {
    info->FileSize = size;
    if (EFI_ERROR(file->SetInfo(file, &gEfiFileInfoGuid, static_cast<UINTN>(info->Size), info.get()))) return 0;
  }
  *written = size;
  return size;
}
