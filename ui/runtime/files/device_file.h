// Files on the platform's devices, named by a path whose part before the
// first ":" picks the source: "fsN:\dir\file" (or a volume label) a file of
// the N-th Simple File System, "fvN:name[:section]" a firmware-volume file
// by name GUID or user-interface name, "aSTART:LENGTH" a memory range,
// "lN:" the N-th Load File source. Each open record sits between two
// signatures that every operation checks.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/file_system.h"
#include "platform/uefi/protocols/image.h"
#include "platform/uefi/protocols/misc.h"
#include "platform/uefi/protocols/storage.h"

enum class DeviceFileKind : UINT32 {
  LoadFile = 0,
  MemoryRange = 1,
  FirmwareVolumeFile = 2,
  VolumeFile = 3,
  RawDisk = 4,
};

enum class SeekOrigin : UINT32 { Start = 0, Current = 1, End = 2 };

struct DeviceFile {
  DeviceFileKind Kind = DeviceFileKind::LoadFile;
  EFI_DEVICE_PATH_PROTOCOL *DevicePath = nullptr;  // pool; the source's path with the file node
  EFI_HANDLE Handle = nullptr;
  UINT64 Position = 0;
  UINT64 Size = 0;
  // A memory range's start, or the firmware-volume section once read.
  const UINT8 *Data = nullptr;
  UINT64 DataSize = 0;
  bool DataOwned = false;
  EFI_FILE_PROTOCOL *Root = nullptr;
  EFI_FILE_PROTOCOL *File = nullptr;
  EFI_FIRMWARE_VOLUME2_PROTOCOL *FirmwareVolume = nullptr;
  EFI_LOAD_FILE_PROTOCOL *LoadFile = nullptr;
  EFI_DISK_IO_PROTOCOL *DiskIo = nullptr;
  EFI_BLOCK_IO_MEDIA Media{};  // raw disks
  UINT64 DiskStart = 0;        // raw disks: where the range starts
  EFI_GUID FileName{};
  EFI_SECTION_TYPE SectionType = EFI_SECTION_RAW;
};

// mode is the File protocol's open mode (EFI_FILE_MODE_READ, _WRITE).
// sectionType is the section of a firmware-volume file that the path does
// not name one. NULL when the path names nothing that opens.
DeviceFile *OpenDeviceFile(const CHAR8 *path, UINT64 mode, EFI_SECTION_TYPE sectionType);
// Reads *count bytes at the position and advances it; on return *count is
// the number of bytes read, which a device may make fewer than asked.
// EFI_END_OF_FILE when the read would pass the end.
EFI_STATUS ReadDeviceFile(DeviceFile *file, void *buffer, UINTN *count);
EFI_STATUS FileHandleSeek(DeviceFile *file, INT64 offset, SeekOrigin whence, UINTN reserved);
UINT64 GetDeviceFileSize(DeviceFile *file);  // 0 for a bad handle
EFI_STATUS CloseDeviceFile(DeviceFile *file);
