// The board's settings on a machine whose variable store is new: "Setup"
// with the board's defaults, the first-boot boot timeout, and the
// "StdDefaults" and "MfgDefaults" stores the setup engine takes its
// defaults from. Values already in the store are kept (but for a "Timeout"
// the firmware made before the board's first boot); the defaults stores
// follow the board's defaults of this firmware; "NetworkStackVar" follows
// the Network Stack setting.
#pragma once

#include "platform/uefi/system_table.h"

namespace board {

inline constexpr EFI_GUID kSetupVariableGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr CHAR16 kSetupVariableName[] = u"Setup";
inline constexpr EFI_GUID kDefaultsStoreGuid = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};
inline constexpr CHAR16 kStdDefaultsName[] = u"StdDefaults";
inline constexpr CHAR16 kMfgDefaultsName[] = u"MfgDefaults";
inline constexpr CHAR16 kTimeoutName[] = u"Timeout";
inline constexpr UINT16 kFirstBootTimeoutSeconds = 3;
inline constexpr UINT32 kSettingsAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// Writes what is missing or out of date; the first failed write's status.
EFI_STATUS PrepareSetupStore();

}  // namespace board

// Image entry: prepares the store.
EFI_STATUS EFIAPI SetupStoreEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE *systemTable);
