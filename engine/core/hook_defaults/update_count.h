// The count of saved setup changes that the platform keeps.
#pragma once

#include "platform/uefi/types.h"

inline constexpr CHAR16 kUpdateCountVariableName[] = u"SetUpdateCountVar";
inline constexpr EFI_GUID kUpdateCountVariableGuid = {
    0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};

// After each save: one more in "SetUpdateCountVar" (0 when missing).
void IncrementUpdateCount();
