// The boot order the boot priority page leaves when it is closed, in the
// form the cache keeps (one marker for each disabled entry); its "Save &
// Exit Setup" (action 15) writes it.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct PendingBootOrder {
  PoolPtr<UINT8> Order;
  UINT64 Size = 0;  // bytes, the cached order's size
};
extern PendingBootOrder gPendingBootOrder;

// Makes the pending order the cached "BootOrder" and writes it as a save
// does: option numbers only, a disabled entry's option made inactive.
// The pending order is gone afterwards. EFI_NOT_FOUND without one;
// EFI_BAD_BUFFER_SIZE when it is not the size of the cached order.
EFI_STATUS WritePendingBootOrder();
