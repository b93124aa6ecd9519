// The option numbers that stand for a disabled entry in the cached boot
// and driver orders: numbers no option of their list uses.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINT16 kHighestOptionNumber = 0xFFFF;

extern UINT16 gDisabledBootMarker;
extern UINT16 gDisabledDriverMarker;
