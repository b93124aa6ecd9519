// Unpacking the firmware archive: the one entry of a ZIP archive is
// inflated in memory and checked against its CRC-32 before it becomes the
// image the flash steps see.
#pragma once

#include "update/net/http_client.h"

// The largest image an archive may unpack to.
inline constexpr UINT64 kUnpackLimit = 64ULL * 1024 * 1024;

// Unpacks the session's ZipBuffer into Rom and RomSize and names
// OutFileName and usbFileName (kUsbFileNameSize characters) after the entry.
// Anything but a complete entry of the announced non-zero size whose CRC-32
// matches is EFI_CRC_ERROR, and nothing is kept.
EFI_STATUS UnzipRom(HttpSession *session, CHAR16 *usbFileName);
