// The processor's P-state registers: one model-specific register per
// P-state, counted from P-state 0.
#pragma once

#include "platform/hardware.h"

namespace cpu_info {

inline constexpr UINT32 kPState0Msr = 0xC0010064;

inline UINT64 ReadPStateMsr(UINT8 pstate) { return ReadMsr(kPState0Msr + pstate); }

}  // namespace cpu_info
