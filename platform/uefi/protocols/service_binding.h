// The service binding that every network driver offers on an adapter's
// handle: it makes and destroys the child handles that carry one instance of
// the driver's protocol each.
#pragma once

#include "platform/uefi/types.h"

struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS(EFIAPI *CreateChild)(EFI_SERVICE_BINDING_PROTOCOL *This, EFI_HANDLE *ChildHandle);
  EFI_STATUS(EFIAPI *DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL *This, EFI_HANDLE ChildHandle);
};

struct EFI_IPv4_ADDRESS {
  UINT8 Addr[4];
};
static_assert(sizeof(EFI_IPv4_ADDRESS) == 4);

struct EFI_MAC_ADDRESS {
  UINT8 Addr[32];
};
static_assert(sizeof(EFI_MAC_ADDRESS) == 32);

union EFI_IP_ADDRESS {
  UINT32 Addr[4];
  EFI_IPv4_ADDRESS v4;
  UINT8 v6[16];
};
static_assert(sizeof(EFI_IP_ADDRESS) == 16);

// Completion statuses of the network protocols.
inline constexpr EFI_STATUS EFI_NETWORK_UNREACHABLE = EfiError(100);
inline constexpr EFI_STATUS EFI_HOST_UNREACHABLE = EfiError(101);
inline constexpr EFI_STATUS EFI_PROTOCOL_UNREACHABLE = EfiError(102);
inline constexpr EFI_STATUS EFI_PORT_UNREACHABLE = EfiError(103);
inline constexpr EFI_STATUS EFI_CONNECTION_FIN = EfiError(104);
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = EfiError(105);
inline constexpr EFI_STATUS EFI_CONNECTION_REFUSED = EfiError(106);
