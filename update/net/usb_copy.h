// Leaving the user a copy of the downloaded firmware: the image is written
// to every USB volume behind a PCI controller.
#pragma once

#include "update/net/http_client.h"

// Writes Rom (when unzipped) or ZipBuffer to the root of every volume whose
// device path begins with ACPI, PCI and USB nodes, under the last path
// component of fileName, with exactly its length. Only capsule names
// (ending ".cap" or ".CAP") are written. Returns the status of the last
// step tried.
EFI_STATUS CopyFileToUSB(HttpSession *session, BOOLEAN unzipped, const CHAR16 *fileName);
