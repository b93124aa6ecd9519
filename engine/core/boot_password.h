// The password asked at POST and on setup entry, the access level it
// grants for the rest of the boot, and which passwords are installed.
#pragma once

#include "platform/uefi/types.h"

enum class AccessLevel : UINT32 { None = 0, User = 1, Administrator = 2 };
inline constexpr UINT8 kUserPasswordInstalled = 0x1;
inline constexpr UINT8 kAdministratorPasswordInstalled = 0x2;

extern UINT32 gAccessLevel;
extern UINT8 gPasswordPromptSeen;

inline constexpr CHAR16 kSystemAccessName[] = u"SystemAccess";
inline constexpr EFI_GUID kSystemAccessGuid = {
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};

// Bit of the CheckPasswordOnBoot result: the box was drawn, so the caller
// redraws the screen.
inline constexpr UINTN kPasswordRedrawNeeded = 1;

// Bits of the installed passwords; 0 for a missing or malformed variable.
UINT8 PasswordState();

UINTN CheckPasswordOnBoot();
void CheckPasswordOnSetupEntry();
// Asks up to *tries times; the level granted, None when refused.
AccessLevel CheckPasswordAtBoot(UINTN reserved, UINTN *tries);
EFI_STATUS SetSystemAccess(AccessLevel level);
inline AccessLevel CurrentAccessLevel() { return static_cast<AccessLevel>(gAccessLevel); }
