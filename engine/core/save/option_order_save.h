// Writing the boot and driver orders back from the variable cache. The
// cache holds the order the questions show, with one marker for every
// disabled entry; storage holds option numbers only. Saving makes the
// options' active flags follow the cached order and turns each marker back
// into the number of a disabled option.
#pragma once

#include <span>

#include "engine/core/boot/boot_option_list.h"
#include "platform/pool.h"

// The stored form of a cached order.
struct StoredOrder {
  PoolPtr<UINT16> Entries;
  UINTN Count = 0;
};

// Sets the active flag of every option that is not hidden from the first
// count entries of the cached order (count: the list's length), then gives
// each marker the next disabled option in list order. Numbers of no option
// are dropped and options the order lacks are appended, so the result
// names every option once. Hidden options keep their flags.
StoredOrder ConvertCachedOrder(BootOption *options, UINTN count, std::span<const UINT8> cached, UINT16 marker);

// Converts cached "BootOrder" (variable 7) or "DriverOrder" (variable 23),
// writes every option's attributes into its Boot#### or Driver####
// variable and then the order. Every write is tried; the result is the
// first failure. *orderChanged tells whether the stored order differs from
// what storage held before.
EFI_STATUS SaveOptionOrder(UINT32 index, bool *orderChanged);
