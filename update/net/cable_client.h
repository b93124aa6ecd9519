// The wired connection of the updater: DHCP by the platform's IPv4 stack,
// driven through IPv4 Config 2, published as a protocol on the handle of
// the network protocols.
#pragma once

#include "update/net/net_types.h"

inline constexpr EFI_GUID gKelmCableProtocolGuid = {
    0xAD5308BB, 0x8507, 0x4A42, {0xA9, 0x17, 0x45, 0x37, 0x0E, 0xDB, 0xCF, 0xFB}};

// The lease wait ends after this many changes of the clock's seconds: four
// to five seconds.
inline constexpr UINTN kDhcpSecondsLimit = 5;

struct KelmCableProtocol {
  EFI_HANDLE ImageHandle;
  EFI_STATUS(EFIAPI *DeviceHandle)(KelmCableProtocol *This, UINTN *Count, EFI_HANDLE **Handles);
  // Switches the adapter to DHCP and waits for a non-zero address; fills
  // Info (its RouteTable becomes the caller's) only on success.
  EFI_STATUS(EFIAPI *Start)(KelmCableProtocol *This, EFI_HANDLE Nic, IpInfo *Info);
  EFI_STATUS(EFIAPI *Stop)(KelmCableProtocol *This);
};

extern KelmCableProtocol gKelmCableProtocol;
