// The edit of one position of the boot or driver order, as the priority
// questions make it: each position is a question whose value is an option
// number or the order's disabled marker. Changing one position keeps the
// order a permutation: options exchange places, a disabled entry moves to
// the end of the enabled run, an enabled option takes a disabled place.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The whole cached order (one entry per option of the list) after the
// entry at offset took value: a new pool buffer and its size, to be
// written at offset 0. EFI_INVALID_PARAMETER for an offset outside the
// order, EFI_NOT_READY without the option list.
EFI_STATUS MoveBootOrderEntry(UINT16 value, UINT32 offset, PoolPtr<UINT8> *order, UINT64 *size);
EFI_STATUS MoveDriverOrderEntry(UINT16 value, UINT32 offset, PoolPtr<UINT8> *order, UINT64 *size);
