// Extract and route for a buffer store that an application serves through
// its own Config Access protocol: the configuration routing protocol turns
// the store's bytes into the browser's configuration strings and back.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/protocols/hii.h"

namespace board {

inline constexpr UINT8 kHardwareVendorSubtype = 0x04;

// The device path of an application's driver handle: one vendor node named
// by a GUID, then the end.
#pragma pack(push, 1)
struct VendorDevicePath {
  EFI_DEVICE_PATH_PROTOCOL Vendor;
  EFI_GUID Guid;
  EFI_DEVICE_PATH_PROTOCOL End;
};
#pragma pack(pop)
static_assert(sizeof(VendorDevicePath) == 24);

constexpr VendorDevicePath VendorPathOf(const EFI_GUID &guid) {
  return {{HARDWARE_DEVICE_PATH, kHardwareVendorSubtype, {sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID), 0}},
          guid,
          {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}}};
}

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
