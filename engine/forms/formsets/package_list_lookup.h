// Walking the HII database's package lists of one GUID in order, for the
// board pages that show one entry per such list.
#pragma once

#include "platform/uefi/types.h"

// The package lists the board pages walk.
inline constexpr EFI_GUID kBoardPagePackageListGuid = {
    0xD37BCD57, 0xABA1, 0x44E6, {0xA9, 0x2C, 0x89, 0x8B, 0x15, 0x8F, 0x2F, 0x59}};
// The value returned when there is no n-th list.
inline const EFI_HII_HANDLE kNoHiiHandle = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

// The *n-th (from 0) package list whose GUID is kBoardPagePackageListGuid;
// *n is then incremented. kNoHiiHandle when there are fewer.
EFI_HII_HANDLE GetNthHiiHandleByPackageGuid(void *unused, UINT16 *n);
