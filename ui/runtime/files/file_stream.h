// The file port through which drawing code opens its files: the built-in
// face from memory, and "file://" paths on the platform's volumes.
#pragma once

#include "platform/uefi/types.h"
#include "ui/runtime/files/device_file.h"

enum class FileStreamKind : INT32 { Memory = 0, Device = 1 };

inline constexpr UINT16 kFileOpenRead = 0x1;
inline constexpr UINT16 kFileOpenWrite = 0x2;

struct FileStream {
  const UINT8 *Data = nullptr;  // memory streams
  UINT32 Position = 0;          // memory streams
  UINT16 Flags = 0;
  UINT32 Size = 0;
  FileStreamKind Kind = FileStreamKind::Memory;
  DeviceFile *Device = nullptr;  // device streams
};

// "file://rest" ("file" in any case) tries rest on the volume the driver was
// loaded from, then as "fsN:\..." when rest is written so, then on every
// volume in turn. Any other path must be exactly the built-in file's name.
FileStream *FileOpen(const CHAR8 *path, UINT16 flags);
FileStream *FileOpenForRead(const CHAR8 *path);
// The number of bytes read: 0 when the read would pass the end, and fewer
// than count when the device delivered fewer.
UINTN FileRead(FileStream *stream, void *buffer, UINTN count);
EFI_STATUS FileSeek(FileStream *stream, INT64 offset, SeekOrigin whence);
void FileClose(FileStream *stream);
