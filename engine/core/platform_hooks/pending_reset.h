// A reset that another module of the platform left pending, carried out
// while the POST logo is drawn. The module publishes a protocol whose
// interface is two bytes: the pending flag and the reset type.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kPendingResetProtocolGuid = {
    0x6CECD5BB, 0x28B5, 0x479A, {0x95, 0x32, 0x69, 0x9B, 0x9A, 0x09, 0x12, 0xDE}};

#pragma pack(push, 1)
struct PendingResetRequest {
  UINT8 Pending;
  UINT8 ResetType;  // an EFI_RESET_TYPE; 0 is a cold reset
};
#pragma pack(pop)
static_assert(sizeof(PendingResetRequest) == 2);

// Clears the flag and resets when one is pending; does not return then.
void HandlePendingReset();
