// A variable cache filled with the defaults that the loaded controls hold,
// for a defaults load that must not touch the caches in force.
#pragma once

#include "engine/core/variable_cache.h"

namespace defaults_flags {
inline constexpr UINT32 kManufacturing = 0x20;  // the manufacturing defaults, else the standard ones
}  // namespace defaults_flags

// Builds cache from storage, then writes every control's default over it
// (controls of UEFI variable stores excepted).
EFI_STATUS BuildDefaultsBuffer(VariableCache &cache, UINT32 flags);
