// Short-form boot paths: a load option whose path starts with a hard-drive
// media node names a partition by number and signature only; expanding it
// puts the partition's full device path in front of the rest.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/device_path.h"

bool IsShortFormHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL *path);
// The partition's device path followed by the path after its first node,
// or NULL when the path is not short form or no partition matches.
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ExpandShortFormHardDrivePath(const EFI_DEVICE_PATH_PROTOCOL *path);
