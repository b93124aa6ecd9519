// The <ConfigHdr> of UEFI configuration strings: "GUID=", "NAME=" and
// "PATH=" with their values as hex digits, which names one varstore of one
// driver in a request or a response.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

namespace board::setup_forms {

// A pool string "GUID=...&NAME=...&PATH=..." (lower-case hex).
CHAR16 *BuildConfigHeader(const EFI_GUID &guid, const CHAR16 *name, const EFI_DEVICE_PATH_PROTOCOL *path);
// A pool string: header, then "&OFFSET=0&WIDTH=<size>".
CHAR16 *BuildBlockRequest(const CHAR16 *header, UINTN size);
// True when config opens with header (hex case ignored) followed by '&' or
// its end; *rest then points after the header.
bool MatchConfigHeader(const CHAR16 *config, const CHAR16 *header, const CHAR16 **rest);

}  // namespace board::setup_forms
