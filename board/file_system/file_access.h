// Whole-file reads and writes on the volumes of a FileSystemList, by paths
// that begin with the volume's name: fsN:\DIR\NAME.EXT.
#pragma once

#include "board/file_system/file_system_list.h"
#include "platform/pool.h"
#include "platform/uefi/protocols/file_system.h"

// The longest path a tool may name, in characters; a longer one is refused.
inline constexpr UINTN kMaxFilePathChars = 350;
// The default EFI_FILE_INFO buffer of ReadWholeFile, in bytes.
inline constexpr UINTN kFileInfoBytes = 288;
inline constexpr UINT64 kFileModeCreateReadWrite = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

// Opens the file or directory path names, with mode passed on as it is;
// in read mode the position is 0. Null for an empty list, a volume number
// not in the list, a path without a backslash or longer than
// kMaxFilePathChars, an unopenable root or a failed Open. The caller
// closes what it gets.
EFI_FILE_PROTOCOL *OpenFileOnFileSystem(const FileSystemList &list, const CHAR16 *path, UINT64 mode);
// Reads the whole file into a new pool buffer. The bytes read, also in
// *size; 0 on any failure (a buffer already allocated stays in buffer).
// An infoSize of 0 means kFileInfoBytes.
UINTN ReadWholeFile(EFI_FILE_PROTOCOL *file, PoolPtr<UINT8> &buffer, UINTN *size, UINTN infoSize = 0);
// Writes size bytes at position 0 and cuts the file to that length, so it
// holds exactly buffer. size when every byte was written (also in
// *written), else 0.
UINTN WriteFileBuffer(EFI_FILE_PROTOCOL *file, const void *buffer, UINTN *written, UINTN size);
