// Opening "file://" paths across the volumes, and the streams' reads.
#include "ui/runtime/files/file_stream.h"

#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "ui/runtime/files/built_in_file.h"
#include "ui/runtime/files/volume_maps.h"

namespace {

constexpr UINTN kMaxPath = 512;
constexpr char kFileScheme[] = "file://";
constexpr UINTN kFileSchemeLength = sizeof(kFileScheme) - 1;
// "fsN:\" and at least a few characters of a name.
constexpr UINTN kShortestVolumePath = 10;

CHAR8 Lower(CHAR8 c) { return c >= 'A' && c <= 'Z' ? static_cast<CHAR8>(c - 'A' + 'a') : c; }

bool HasScheme(const CHAR8 *path) {
  for (UINTN i = 0; i < kFileSchemeLength; ++i) {
    if (Lower(path[i]) != kFileScheme[i]) return false;
  }
  return true;
}

// "fs", decimal digits, ":" and "\".
bool IsVolumePath(const CHAR8 *rest) {
  if (Lower(rest[0]) != 'f' || Lower(rest[1]) != 's') return false;
  UINTN i = 2;
  while (rest[i] >= '0' && rest[i] <= '9') ++i;
  return i > 2 && rest[i] == ':' && rest[i + 1] == '\\' && AsciiStrLen(rest) >= kShortestVolumePath;
}

// The index among the file systems of the volume this driver came from.
INTN OwnVolumeIndex(const VolumeMaps &maps) {
  EFI_LOADED_IMAGE_PROTOCOL *image = nullptr;
  if (gBS->HandleProtocol(gImageHandle, &gEfiLoadedImageProtocolGuid, reinterpret_cast<void **>(&image)) !=
          EFI_SUCCESS ||
      image == nullptr)
    return -1;
  for (UINTN i = 0; i < maps.FileSystems.Count; ++i) {
    if (maps.FileSystems.Handles[i] == image->DeviceHandle) return static_cast<INTN>(i);
  }
  return -1;
}

DeviceFile *OpenOnVolume(UINTN index, const CHAR8 *rest, UINT64 mode) {
  CHAR8 path[kMaxPath] = {};
  AsciiSPrint(path, sizeof(path), "fs%d:\\%a", static_cast<int>(index), rest);
  return OpenDeviceFile(path, mode, EFI_SECTION_RAW);
}

DeviceFile *OpenAcrossVolumes(const CHAR8 *rest, UINT64 mode) {
  if (AsciiStrLen(rest) + 16 >= kMaxPath) return nullptr;
  VolumeMaps maps;
  RefreshVolumeMaps(maps);
  const INTN own = OwnVolumeIndex(maps);
  if (own >= 0) {
    if (DeviceFile *file = OpenOnVolume(static_cast<UINTN>(own), rest, mode)) return file;
  }
  if (IsVolumePath(rest)) {
    if (DeviceFile *file = OpenDeviceFile(rest, mode, EFI_SECTION_RAW)) return file;
  }
  for (UINTN i = 0; i < maps.FileSystems.Count; ++i) {
    if (static_cast<INTN>(i) == own) continue;
    if (DeviceFile *file = OpenOnVolume(i, rest, mode)) return file;
  }
  return nullptr;
}

}  // namespace

FileStream *FileOpen(const CHAR8 *path, UINT16 flags) {
  if (path == nullptr) return nullptr;
  if (AsciiStrLen(path) >= kFileSchemeLength && HasScheme(path)) {
    const UINT64 mode =
        (flags & kFileOpenRead ? EFI_FILE_MODE_READ : 0) | (flags & kFileOpenWrite ? EFI_FILE_MODE_WRITE : 0);
    DeviceFile *device = OpenAcrossVolumes(path + kFileSchemeLength, mode);
    if (device == nullptr) return nullptr;
    const UINT64 size = GetDeviceFileSize(device);
    auto *stream = static_cast<FileStream *>(AllocateZeroPool(sizeof(FileStream)));
    // Streams count in 32 bits; a larger file is not for drawing.
    if (stream == nullptr || size > 0xFFFFFFFFull) {
      FreePoolAndNull(stream);
      CloseDeviceFile(device);
      return nullptr;
    }
    *stream = FileStream{nullptr, 0, flags, static_cast<UINT32>(size), FileStreamKind::Device, device};
    return stream;
  }
  const BuiltInFile &builtIn = GetBuiltInFile();
  if (AsciiStrCmp(path, builtIn.Name) != 0) return nullptr;
  auto *stream = static_cast<FileStream *>(AllocateZeroPool(sizeof(FileStream)));
  if (stream == nullptr) return nullptr;
  *stream = FileStream{builtIn.Bytes, 0, flags, builtIn.Size, FileStreamKind::Memory, nullptr};
  return stream;
}

FileStream *FileOpenForRead(const CHAR8 *path) { return FileOpen(path, kFileOpenRead); }

UINTN FileRead(FileStream *stream, void *buffer, UINTN count) {
  if (stream == nullptr) return 0;
  if (stream->Kind == FileStreamKind::Memory) {
    if (count > stream->Size - stream->Position) return 0;
    if (buffer != nullptr) CopyMem(buffer, stream->Data + stream->Position, count);
    stream->Position += static_cast<UINT32>(count);
    return count;
  }
  UINTN read = count;
  if (ReadDeviceFile(stream->Device, buffer, &read) != EFI_SUCCESS) return 0;
  return read;
}

EFI_STATUS FileSeek(FileStream *stream, INT64 offset, SeekOrigin whence) {
  if (stream == nullptr) return EFI_INVALID_PARAMETER;
  if (stream->Kind == FileStreamKind::Device) return FileHandleSeek(stream->Device, offset, whence, 0);
  INT64 target = 0;
  switch (whence) {
    case SeekOrigin::Start:
      target = offset;
      break;
    case SeekOrigin::Current:
      target = static_cast<INT64>(stream->Position) + offset;
      break;
    case SeekOrigin::End:
      target = stream->Size;
      break;
    default:
      return EFI_INVALID_PARAMETER;
  }
  if (target < 0 || target > static_cast<INT64>(stream->Size)) return EFI_INVALID_PARAMETER;
  stream->Position = static_cast<UINT32>(target);
  return EFI_SUCCESS;
}

void FileClose(FileStream *stream) {
  if (stream == nullptr) return;
  if (stream->Kind == FileStreamKind::Device) CloseDeviceFile(stream->Device);
  FreePool(stream);
}
