// The boot password's state as the boot flow reads it: the access level
// of the person at the machine and which passwords are installed.
#pragma once

#include "platform/uefi/types.h"

enum class AccessLevel : UINT32 { None = 0, User = 1, Administrator = 2 };
inline constexpr UINT8 kUserPasswordInstalled = 0x1;
inline constexpr UINT8 kAdministratorPasswordInstalled = 0x2;

extern UINT32 gAccessLevel;

// Bits of the installed passwords.
UINT8 PasswordState();
