// The platform's network stack must be on before the updater can reach
// the network: the first time, the user is asked, the two settings are
// switched on, and the system restarts into the flash tool.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID gNetworkStackVarGuid = {
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};
inline constexpr EFI_GUID gSetupVariableGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

inline constexpr UINTN kNetworkStackVarSize = 8;
// The byte of "Setup" that holds the platform's network setting, and the
// value this updater needs there.
inline constexpr UINTN kSetupNetworkByte = 600;
inline constexpr UINT8 kSetupNetworkNeeded = 6;

// TRUE when both settings are already on. Otherwise asks; No gives FALSE.
// Yes writes the stack switch, the network byte of "Setup" (read and
// written whole at its own size, nothing else changed) and the request to
// reopen the flash tool, then restarts. A read or write that fails is
// reported, nothing further is written, no restart follows, and the result
// is FALSE.
bool EnsureNetworkStackEnabled();
