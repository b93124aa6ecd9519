// Opening, reading, seeking and closing device files.
#include "ui/runtime/files/device_file.h"

#include <cstddef>
#include <new>

#include "platform/device_path.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/strings.h"
#include "ui/runtime/files/volume_maps.h"

namespace {

constexpr UINT32 kHeadSignature = 0x4B4D4641;  // "AFMK"
constexpr UINT32 kTailSignature = 0x444D5A56;  // "VZMD"
constexpr UINTN kMaxPath = 512;

// The record as allocated: the signatures around the file that callers see.
struct DeviceFileBlock {
  UINT32 Head = kHeadSignature;
  UINT32 Spare = 0;
  DeviceFile File;
  UINT32 Tail = kTailSignature;
};

DeviceFileBlock *BlockOf(DeviceFile *file) {
  if (file == nullptr) return nullptr;
  auto *block = reinterpret_cast<DeviceFileBlock *>(reinterpret_cast<UINT8 *>(file) - offsetof(DeviceFileBlock, File));
  if (block->Head != kHeadSignature || block->Tail != kTailSignature) return nullptr;
  return block;
}

bool IsDigit(CHAR8 c) { return c >= '0' && c <= '9'; }
CHAR8 Lower(CHAR8 c) { return c >= 'A' && c <= 'Z' ? static_cast<CHAR8>(c - 'A' + 'a') : c; }

// The decimal number after the letters of a source name; -1 when it has no
// digits, or anything after them.
INTN SourceIndex(const CHAR8 *name, UINTN length, UINTN letters) {
  if (length <= letters) return -1;
  UINT64 value = 0;
  for (UINTN i = letters; i < length; ++i) {
    if (!IsDigit(name[i]) || value > 0xFFFF) return -1;
    value = value * 10 + static_cast<UINT64>(name[i] - '0');
  }
  return static_cast<INTN>(value);
}

bool StartsWith(const CHAR8 *name, UINTN length, const char *letters) {
  UINTN i = 0;
  for (; letters[i] != '\0'; ++i) {
    if (i >= length || Lower(name[i]) != letters[i]) return false;
  }
  return true;
}

// Hexadecimal up to the next ":" or the end; false on any other character.
bool ParseHex(const CHAR8 *&text, UINT64 &value) {
  value = 0;
  UINTN digits = 0;
  for (; *text != '\0' && *text != ':'; ++text, ++digits) {
    const CHAR8 c = Lower(*text);
    UINT64 digit = 0;
    if (IsDigit(c))
      digit = static_cast<UINT64>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<UINT64>(c - 'a') + 10;
    else
      return false;
    if (digits >= 16) return false;
    value = value << 4 | digit;
  }
  return true;
}

// "START" or "START:LENGTH" in hexadecimal; no length reads as 0.
bool ParseRange(const CHAR8 *text, UINT64 &start, UINT64 &length) {
  length = 0;
  if (!ParseHex(text, start)) return false;
  if (*text != ':') return true;
  ++text;
  return ParseHex(text, length);
}

void ReleaseFile(DeviceFile &file) {
  if (file.DataOwned) FreePool(const_cast<UINT8 *>(file.Data));
  file.Data = nullptr;
  file.DataOwned = false;
  FreePoolAndNull(file.DevicePath);
  if (file.File != nullptr) file.File->Close(file.File);
  if (file.Root != nullptr) file.Root->Close(file.Root);
  file.File = nullptr;
  file.Root = nullptr;
}

EFI_DEVICE_PATH_PROTOCOL *HandlePath(EFI_HANDLE handle) {
  EFI_DEVICE_PATH_PROTOCOL *path = nullptr;
  if (gBS->HandleProtocol(handle, &gEfiDevicePathProtocolGuid, reinterpret_cast<void **>(&path)) != EFI_SUCCESS)
    return nullptr;
  return path;
}

// The handle's device path with a file-path node for path appended.
EFI_DEVICE_PATH_PROTOCOL *PathWithFileNode(EFI_HANDLE handle, const CHAR16 *path) {
  const UINTN nodeSize = sizeof(EFI_DEVICE_PATH_PROTOCOL) + StrSize(path);
  if (nodeSize > 0xFFFF) return nullptr;
  PoolPtr<UINT8> node = PoolPtr<UINT8>::AllocateZero(nodeSize);
  if (!node) return nullptr;
  auto *header = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL *>(node.get());
  header->Type = MEDIA_DEVICE_PATH;
  header->SubType = MEDIA_FILEPATH_DP;
  header->Length[0] = static_cast<UINT8>(nodeSize);
  header->Length[1] = static_cast<UINT8>(nodeSize >> 8);
  CopyMem(node.get() + sizeof(EFI_DEVICE_PATH_PROTOCOL), path, StrSize(path));
  return AppendDevicePathNode(HandlePath(handle), header);
}

EFI_STATUS OpenVolumeFile(DeviceFile &file, const CHAR8 *path, UINT64 mode) {
  CHAR16 widePath[kMaxPath] = {};
  AsciiToUnicode(path[0] == '\0' ? "\\" : path, widePath, kMaxPath);
  file.DevicePath = PathWithFileNode(file.Handle, widePath);
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL *fileSystem = nullptr;
  if (gBS->HandleProtocol(file.Handle, &gEfiSimpleFileSystemProtocolGuid, reinterpret_cast<void **>(&fileSystem)) !=
          EFI_SUCCESS ||
      fileSystem == nullptr)
    return EFI_NOT_FOUND;
  EFI_STATUS status = fileSystem->OpenVolume(fileSystem, &file.Root);
  if (status != EFI_SUCCESS) return status;
  status = file.Root->Open(file.Root, &file.File, widePath, mode, 0);
  if (status != EFI_SUCCESS) {
    file.File = nullptr;
    return status;
  }
  UINTN size = 0;
  if (file.File->GetInfo(file.File, &gEfiFileInfoGuid, &size, nullptr) != EFI_BUFFER_TOO_SMALL ||
      size < sizeof(EFI_FILE_INFO))
    return EFI_DEVICE_ERROR;
  PoolPtr<EFI_FILE_INFO> info = PoolPtr<EFI_FILE_INFO>::AllocateZero(size);
  if (!info) return EFI_OUT_OF_RESOURCES;
  status = file.File->GetInfo(file.File, &gEfiFileInfoGuid, &size, info.get());
  if (status != EFI_SUCCESS) return status;
  if ((info->Attribute & EFI_FILE_DIRECTORY) != 0) return EFI_NOT_FOUND;
  file.Size = info->FileSize;
  return EFI_SUCCESS;
}

// Compares a printed GUID with a path, ignoring "-" and case.
bool GuidMatches(const EFI_GUID &guid, const CHAR8 *path) {
  CHAR8 printed[40] = {};
  AsciiSPrint(printed, sizeof(printed), "%g", &guid);
  const CHAR8 *a = printed;
  const CHAR8 *b = path;
  while (true) {
    while (*a == '-') ++a;
    while (*b == '-') ++b;
    if (*a == '\0' || *b == '\0') return *a == *b;
    if (Lower(*a) != Lower(*b)) return false;
    ++a;
    ++b;
  }
}

bool UiNameMatches(EFI_FIRMWARE_VOLUME2_PROTOCOL *volume, const EFI_GUID &name, const CHAR8 *path) {
  CHAR16 *ui = nullptr;
  UINTN size = 0;
  UINT32 authentication = 0;
  if (volume->ReadSection(volume, &name, EFI_SECTION_USER_INTERFACE, 0, reinterpret_cast<void **>(&ui), &size,
                          &authentication) != EFI_SUCCESS)
    return false;
  PoolPtr<CHAR16> owned(ui);
  const UINTN characters = size / sizeof(CHAR16);
  UINTN i = 0;
  for (; i < characters && ui[i] != 0; ++i) {
    if (path[i] == '\0' || CharToUpper(ui[i]) != CharToUpper(static_cast<CHAR16>(path[i]))) return false;
  }
  return path[i] == '\0';
}

EFI_STATUS OpenFirmwareVolumeFile(DeviceFile &file, const CHAR8 *path, EFI_SECTION_TYPE sectionType) {
  if (gBS->HandleProtocol(file.Handle, &gEfiFirmwareVolume2ProtocolGuid,
                          reinterpret_cast<void **>(&file.FirmwareVolume)) != EFI_SUCCESS ||
      file.FirmwareVolume == nullptr)
    return EFI_NOT_FOUND;
  // The name ends at a ":" that gives the section type in hexadecimal.
  CHAR8 name[kMaxPath] = {};
  UINTN length = 0;
  for (; path[length] != '\0' && path[length] != ':' && length + 1 < kMaxPath; ++length) name[length] = path[length];
  if (path[length] == ':') {
    const CHAR8 *section = path + length + 1;
    UINT64 value = 0;
    if (!ParseHex(section, value) || value > 0xFF) return EFI_INVALID_PARAMETER;
    sectionType = static_cast<EFI_SECTION_TYPE>(value);
  }
  if (length == 0) return EFI_UNSUPPORTED;  // the volume as a whole is not served

  UINT8 key[64] = {};
  EFI_FV_FILETYPE type = 0;
  EFI_GUID found{};
  EFI_FV_FILE_ATTRIBUTES attributes = 0;
  UINTN size = 0;
  while (file.FirmwareVolume->GetNextFile(file.FirmwareVolume, key, &type, &found, &attributes, &size) == EFI_SUCCESS) {
    if (!GuidMatches(found, name) && !UiNameMatches(file.FirmwareVolume, found, name)) continue;
    void *data = nullptr;
    UINTN dataSize = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = file.FirmwareVolume->ReadSection(file.FirmwareVolume, &found, sectionType, 0, &data,
                                                               &dataSize, &authentication);
    if (status != EFI_SUCCESS) return status;
    file.FileName = found;
    file.SectionType = sectionType;
    file.Data = static_cast<const UINT8 *>(data);
    file.DataOwned = true;
    file.DataSize = dataSize;
    file.Size = dataSize;
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node{};
    node.Header.Type = MEDIA_DEVICE_PATH;
    node.Header.SubType = MEDIA_PIWG_FW_FILE_DP;
    node.Header.Length[0] = sizeof(node);
    node.FvFileName = found;
    file.DevicePath = AppendDevicePathNode(HandlePath(file.Handle), &node.Header);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS OpenMemoryRange(DeviceFile &file, const CHAR8 *rest) {
  UINT64 start = 0;
  UINT64 length = 0;
  if (!ParseRange(rest, start, length)) return EFI_INVALID_PARAMETER;
  // A missing or zero length reaches the end of the address space.
  if (length == 0 || length > ~start) length = ~start;
  file.Data = reinterpret_cast<const UINT8 *>(static_cast<UINTN>(start));
  file.DataSize = length;
  file.Size = length;
  return EFI_SUCCESS;
}

EFI_STATUS OpenLoadFile(DeviceFile &file) {
  if (gBS->HandleProtocol(file.Handle, &gEfiLoadFileProtocolGuid, reinterpret_cast<void **>(&file.LoadFile)) !=
          EFI_SUCCESS ||
      file.LoadFile == nullptr)
    return EFI_NOT_FOUND;
  file.DevicePath = DuplicateDevicePath(HandlePath(file.Handle));
  UINTN size = 0;
  const EFI_STATUS status = file.LoadFile->LoadFile(file.LoadFile, file.DevicePath, false, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL && status != EFI_SUCCESS) return status;
  file.Size = size;
  return EFI_SUCCESS;
}

// "START:LENGTH" of a Block I/O device; a missing or zero length reaches
// the end of the disk.
EFI_STATUS OpenRawDisk(DeviceFile &file, const CHAR8 *rest) {
  EFI_BLOCK_IO_PROTOCOL *blockIo = nullptr;
  if (gBS->HandleProtocol(file.Handle, &gEfiBlockIoProtocolGuid, reinterpret_cast<void **>(&blockIo)) != EFI_SUCCESS ||
      blockIo == nullptr || blockIo->Media == nullptr)
    return EFI_NOT_FOUND;
  if (gBS->HandleProtocol(file.Handle, &gEfiDiskIoProtocolGuid, reinterpret_cast<void **>(&file.DiskIo)) !=
          EFI_SUCCESS ||
      file.DiskIo == nullptr)
    return EFI_NOT_FOUND;
  file.Media = *blockIo->Media;
  const UINT64 diskSize = static_cast<UINT64>(file.Media.BlockSize) * (file.Media.LastBlock + 1);
  UINT64 start = 0;
  UINT64 length = 0;
  if (!ParseRange(rest, start, length)) return EFI_INVALID_PARAMETER;
  if (start > diskSize) return EFI_INVALID_PARAMETER;
  if (length == 0 || length > diskSize - start) length = diskSize - start;
  static const CHAR16 kWholeDevice[] = {0};
  file.DevicePath = PathWithFileNode(file.Handle, kWholeDevice);
  file.DiskStart = start;
  file.DataSize = diskSize;
  file.Size = length;
  return EFI_SUCCESS;
}

// Opens the source that the text before the ":" names.
EFI_STATUS OpenSource(DeviceFile &file, const VolumeMaps &maps, const CHAR8 *name, UINTN nameLength, const CHAR8 *rest,
                      UINT64 mode, EFI_SECTION_TYPE sectionType) {
  // "fsN" is always the N-th volume, whatever a stick's label says.
  if (StartsWith(name, nameLength, "fs") && SourceIndex(name, nameLength, 2) >= 0) {
    file.Kind = DeviceFileKind::VolumeFile;
    file.Handle = maps.FileSystems.At(static_cast<UINTN>(SourceIndex(name, nameLength, 2)));
    return file.Handle == nullptr ? EFI_NOT_FOUND : OpenVolumeFile(file, rest, mode);
  }
  const INTN labelled = FindVolumeByLabel(maps, name, nameLength);
  if (labelled >= 0) {
    file.Kind = DeviceFileKind::VolumeFile;
    file.Handle = maps.FileSystems.At(static_cast<UINTN>(labelled));
    return OpenVolumeFile(file, rest, mode);
  }
  if (StartsWith(name, nameLength, "fv") && SourceIndex(name, nameLength, 2) >= 0) {
    file.Kind = DeviceFileKind::FirmwareVolumeFile;
    file.Handle = maps.FirmwareVolumes.At(static_cast<UINTN>(SourceIndex(name, nameLength, 2)));
    return file.Handle == nullptr ? EFI_NOT_FOUND : OpenFirmwareVolumeFile(file, rest, sectionType);
  }
  if (nameLength >= 1 && Lower(name[0]) == 'l' && SourceIndex(name, nameLength, 1) >= 0) {
    file.Kind = DeviceFileKind::LoadFile;
    file.Handle = maps.LoadFile.At(static_cast<UINTN>(SourceIndex(name, nameLength, 1)));
    return file.Handle == nullptr ? EFI_NOT_FOUND : OpenLoadFile(file);
  }
  if (nameLength >= 1 && Lower(name[0]) == 'a') {
    // "aSTART:LENGTH": the start is the rest of the name.
    file.Kind = DeviceFileKind::MemoryRange;
    CHAR8 range[kMaxPath] = {};
    const UINTN restLength = AsciiStrLen(rest);
    if (nameLength + restLength + 1 >= kMaxPath) return EFI_INVALID_PARAMETER;
    CopyMem(range, name + 1, nameLength - 1);
    range[nameLength - 1] = ':';
    CopyMem(range + nameLength, rest, restLength);
    return OpenMemoryRange(file, range);
  }
  if (nameLength >= 1 && Lower(name[0]) == 'b' && SourceIndex(name, nameLength, 1) >= 0) {
    file.Kind = DeviceFileKind::RawDisk;
    file.Handle = maps.BlockIo.At(static_cast<UINTN>(SourceIndex(name, nameLength, 1)));
    return file.Handle == nullptr ? EFI_NOT_FOUND : OpenRawDisk(file, rest);
  }
  return EFI_UNSUPPORTED;
}

}  // namespace

DeviceFile *OpenDeviceFile(const CHAR8 *path, UINT64 mode, EFI_SECTION_TYPE sectionType) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  UINTN nameLength = 0;
  while (path[nameLength] != '\0' && path[nameLength] != ':') ++nameLength;
  if (path[nameLength] != ':') return nullptr;  // there is no current directory

  VolumeMaps maps;
  RefreshVolumeMaps(maps);
  auto *block = static_cast<DeviceFileBlock *>(AllocateZeroPool(sizeof(DeviceFileBlock)));
  if (block == nullptr) return nullptr;
  new (block) DeviceFileBlock();
  const EFI_STATUS status = OpenSource(block->File, maps, path, nameLength, path + nameLength + 1, mode, sectionType);
  if (status != EFI_SUCCESS) {
    ReleaseFile(block->File);
    block->Head = 0;
    FreePool(block);
    return nullptr;
  }
  return &block->File;
}

EFI_STATUS ReadDeviceFile(DeviceFile *handle, void *buffer, UINTN *count) {
  if (BlockOf(handle) == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  DeviceFile &file = *handle;
  if (*count > file.Size || file.Position > file.Size - *count) return EFI_END_OF_FILE;
  if (*count == 0) return EFI_SUCCESS;
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  switch (file.Kind) {
    case DeviceFileKind::MemoryRange:
    case DeviceFileKind::FirmwareVolumeFile:
      CopyMem(buffer, file.Data + file.Position, *count);
      break;
    case DeviceFileKind::VolumeFile: {
      const EFI_STATUS status = file.File->Read(file.File, count, buffer);
      if (status != EFI_SUCCESS) return status;
      break;
    }
    case DeviceFileKind::LoadFile: {
      // The driver hands over the whole source: read it once and keep it.
      if (file.Data == nullptr) {
        UINTN size = static_cast<UINTN>(file.Size);
        PoolPtr<UINT8> data = PoolPtr<UINT8>::AllocateZero(size == 0 ? 1 : size);
        if (!data) return EFI_OUT_OF_RESOURCES;
        const EFI_STATUS status = file.LoadFile->LoadFile(file.LoadFile, file.DevicePath, false, &size, data.get());
        if (status != EFI_SUCCESS) return status;
        file.Data = data.release();
        file.DataOwned = true;
        file.DataSize = size;
      }
      if (file.Position + *count > file.DataSize) return EFI_END_OF_FILE;
      CopyMem(buffer, file.Data + file.Position, *count);
      break;
    }
    case DeviceFileKind::RawDisk: {
      const EFI_STATUS status =
          file.DiskIo->ReadDisk(file.DiskIo, file.Media.MediaId, file.DiskStart + file.Position, *count, buffer);
      if (status != EFI_SUCCESS) return status;
      break;
    }
  }
  file.Position += *count;
  return EFI_SUCCESS;
}

EFI_STATUS FileHandleSeek(DeviceFile *handle, INT64 offset, SeekOrigin whence, UINTN reserved) {
  if (BlockOf(handle) == nullptr) return EFI_INVALID_PARAMETER;
  DeviceFile &file = *handle;
  if (file.Kind == DeviceFileKind::LoadFile) return EFI_UNSUPPORTED;
  INT64 base = 0;
  switch (whence) {
    case SeekOrigin::Start:
      break;
    case SeekOrigin::Current:
      base = static_cast<INT64>(file.Position);
      break;
    case SeekOrigin::End:
      if (offset != 0) return EFI_UNSUPPORTED;
      base = static_cast<INT64>(file.Size);
      break;
    default:
      return EFI_ACCESS_DENIED;
  }
  const INT64 target = base + offset;
  if (target < 0 || static_cast<UINT64>(target) > file.Size) return EFI_ACCESS_DENIED;
  if (file.Kind == DeviceFileKind::VolumeFile) {
    const EFI_STATUS status = file.File->SetPosition(file.File, static_cast<UINT64>(target));
    if (status != EFI_SUCCESS) return status;
  }
  file.Position = static_cast<UINT64>(target);
  return EFI_SUCCESS;
}

UINT64 GetDeviceFileSize(DeviceFile *file) { return BlockOf(file) == nullptr ? 0 : file->Size; }

EFI_STATUS CloseDeviceFile(DeviceFile *file) {
  DeviceFileBlock *block = BlockOf(file);
  if (block == nullptr) return EFI_INVALID_PARAMETER;
  ReleaseFile(block->File);
  block->Head = 0;
  block->Tail = 0;
  FreePool(block);
  return EFI_SUCCESS;
}
