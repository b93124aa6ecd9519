// The platform's own settings variable, "AmdSetup", on the two processor
// generations that need a reset of their own when two of its bytes change
// in setup: a copy of the cached value is taken when setup has loaded its
// pages, and compared with the stored value right before setup resets.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kAmdSetupGuid = {
    0x3A997502, 0x647A, 0x4C82, {0x99, 0x8E, 0x52, 0xEF, 0x94, 0x86, 0xA2, 0x47}};
inline constexpr CHAR16 kAmdSetupName[] = u"AmdSetup";
// The reset type that makes the platform apply the changed bytes.
inline constexpr UINT32 kAmdSetupResetType = 0x80;

// After the setup pages are loaded.
void SnapshotAmdSetupA();
void SnapshotAmdSetupB();
// Right before setup resets the platform: a ResetSystem of
// kAmdSetupResetType when the watched bytes changed, else nothing.
void CheckAmdSetupResetA();
void CheckAmdSetupResetB();
// Forgets both snapshots.
void ForgetAmdSetupSnapshots();
