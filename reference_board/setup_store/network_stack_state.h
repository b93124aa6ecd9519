// "NetworkStackVar": the board's record of whether its network stack is
// on, which the firmware updater reads before it goes online. Byte 0 is 1
// when the "Setup" byte of the Network Stack setting is set, 0 otherwise;
// bytes 1 to 7 are reserved. The board makes the variable when it is
// missing and brings byte 0 in line with the setting at every start, so a
// change of the setting and the updater's own switch agree after the
// restart both ask for.
#pragma once

#include "platform/uefi/types.h"

namespace board {

inline constexpr EFI_GUID kNetworkStackVarGuid = {
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};
inline constexpr CHAR16 kNetworkStackVarName[] = u"NetworkStackVar";
inline constexpr UINTN kNetworkStackVarSize = 8;
// The Network Stack setting's byte of "Setup".
inline constexpr UINTN kNetworkStackSetupOffset = 600;

// Writes "NetworkStackVar" when it is missing, of another size, or its
// byte 0 disagrees with the setting; the write's status, or EFI_SUCCESS
// when nothing needed writing. Without a readable "Setup" the stack
// counts as off.
EFI_STATUS SyncNetworkStackVar();

}  // namespace board
