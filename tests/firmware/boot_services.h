// The groups of boot services, each filled into the table by its own file.
#pragma once

#include "tests/firmware/machine_impl.h"

namespace sim {

void FillMemoryServices(EFI_BOOT_SERVICES &table);
void FillEventServices(EFI_BOOT_SERVICES &table);
void FillProtocolServices(EFI_BOOT_SERVICES &table);
void FillImageServices(EFI_BOOT_SERVICES &table);
void FillMiscServices(EFI_BOOT_SERVICES &table);

// The handle with the protocol whose device path is the longest prefix of
// *devicePath; *devicePath moves past that prefix.
EFI_STATUS FindDevicePath(Machine::Impl &m, const EFI_GUID &protocol, EFI_DEVICE_PATH_PROTOCOL **devicePath,
                          EFI_HANDLE *device);

}  // namespace sim
