// The millisecond clock of the graphical setup: the time-stamp counter
// turned into milliseconds at a rate measured once against the firmware's
// stall service.
#pragma once

#include "platform/uefi/types.h"

// Ticks per second; 0 until first measured, then fixed.
extern UINT64 gTscTicksPerSecond;

UINT64 GetTscTicksPerSecond();
// A raw counter value in milliseconds; callers compare differences.
UINT64 TscToMilliseconds(UINT64 ticks);
// The counter read now, in milliseconds.
UINT64 CurrentMilliseconds();
