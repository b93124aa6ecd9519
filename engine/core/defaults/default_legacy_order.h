// The default legacy device order: "DefaultLegacyDevOrder" brought into the
// group order the current "LegacyDevOrder" has, and the current order
// rebuilt from a default when defaults are loaded.
#pragma once

#include "engine/core/variable_cache.h"
#include "platform/uefi/types.h"

inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = {
    0x3C4EAD08, 0x45AE, 0x4315, {0x8D, 0x15, 0xA6, 0x0E, 0xAA, 0x8C, 0xAF, 0x69}};
// Announced when loading defaults changed the legacy device order.
inline constexpr EFI_GUID kLegacyOrderDefaultedEventGuid = {
    0x1B6BC809, 0xC986, 0x4937, {0x93, 0x4F, 0x1E, 0xA5, 0x86, 0x22, 0xFE, 0x50}};

// A new pool buffer of size bytes holding the default's groups in the
// stored order's group order; the stored order itself when the default
// does not cover it; NULL without a compatibility module, a stored order
// of another size, or a damaged default.
UINT8 *ReorderDefaultLegacyDevOrder(const UINT8 *defaultOrder, UINTN size);

// Replaces current with the default's groups in "BootOrder" order, moving
// each legacy group option's group offset to its new place.
void RebuildLegacyOrderDefault(VariableCacheEntry &current, const VariableCacheEntry &defaults);
