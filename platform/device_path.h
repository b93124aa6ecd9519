// Walking, copying and extending device paths. A node shorter than its
// 4-byte header ends a walk, and every copy ends with an end node.
#pragma once

#include "platform/uefi/device_path.h"

UINT16 DevicePathNodeLength(const EFI_DEVICE_PATH_PROTOCOL *node);
const EFI_DEVICE_PATH_PROTOCOL *NextDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL *node);
bool IsDevicePathEnd(const EFI_DEVICE_PATH_PROTOCOL *node);

// Size in bytes including the end node; 0 for NULL.
UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL *path);
EFI_DEVICE_PATH_PROTOCOL *DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL *path);
EFI_DEVICE_PATH_PROTOCOL *AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL *path,
                                               const EFI_DEVICE_PATH_PROTOCOL *node);
