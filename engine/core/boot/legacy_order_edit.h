// Editing the current legacy group's device order as the setup questions
// see it: the cached "LegacyDevOrder", where a disabled device is held as
// the disabled-boot marker.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The stored form of a change of the entry at offset (an offset into the
// cached variable, within gCurrentLegacyGroup) to value: the whole
// variable, to be written at offset 0. EFI_NOT_FOUND without a current
// group or a cached order; EFI_INVALID_PARAMETER when offset is outside
// the group.
EFI_STATUS ConvertLegacyOrderValue(UINT16 value, UINT32 *offset, UINT64 *size, PoolPtr<UINT8> *stored);

// The value next to the entry at offset in the current group: one place
// earlier with up, else one place later. The marker, the first entry going
// up and the last entry going down give the entry's own value.
EFI_STATUS GetNeighbourOrderValue(UINT32 offset, BOOLEAN up, UINT16 *value);
