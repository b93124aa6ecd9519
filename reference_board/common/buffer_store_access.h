// Extract and route for a buffer store that an application serves through
// its own Config Access protocol: the configuration routing protocol turns
// the store's bytes into the browser's configuration strings and back.
#pragma once

#include "platform/uefi/protocols/hii.h"
#include "reference_board/common/vendor_device_path.h"

namespace board {

// The store's bytes, the name and GUID its forms give it, and the device
// path of the handle its Config Access protocol is on.
struct BufferStore {
  UINT8 *Bytes = nullptr;
  UINTN Size = 0;
  const EFI_GUID *Guid = nullptr;
  const char *Name = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL *Path = nullptr;
  UINTN PathSize = 0;
};

// Lower-case hex of bytes, two digits each, written at text and ended;
// returns the end.
CHAR16 *AppendHex(CHAR16 *text, const UINT8 *bytes, UINTN size);

// ExtractConfig over the store; a request without blocks, or none at all,
// asks for the whole store.
EFI_STATUS ExtractStoreConfig(const BufferStore &store, const CHAR16 *request, EFI_STRING *progress,
                              EFI_STRING *results);

// RouteConfig over the store: the configuration's blocks are written into
// it all together, or not at all when one of them is refused.
EFI_STATUS RouteStoreConfig(const BufferStore &store, const CHAR16 *configuration, EFI_STRING *progress);

}  // namespace board
