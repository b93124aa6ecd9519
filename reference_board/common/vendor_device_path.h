// The device path of a stand-in driver's or application's own handle: one
// vendor node named by a GUID, then the end. The forms' configuration
// headers name the handle by it.
#pragma once

#include "platform/uefi/device_path.h"

namespace board {

inline constexpr UINT8 kHardwareVendorSubtype = 0x04;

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

}  // namespace board
