// Writing the legacy device order back from the variable cache: the groups
// in "BootOrder" order, each disabled device stored as 0xFF00 | its BBS
// index in place of the marker the cache holds, and the device paths of
// the disabled devices listed in "DisabledDevs".
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kDisabledDevicesName[] = u"DisabledDevs";
inline constexpr UINT32 kDisabledDevicesAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

// Nothing is written while "BootOrder" is empty in storage or the cache
// holds no order. *orderChanged tells whether the stored order changed.
EFI_STATUS SaveLegacyDevOrder(bool *orderChanged);
