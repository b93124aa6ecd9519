// Types and addresses that the updater's network clients share: the address
// record a DHCP or fixed connection produces, and the addresses that the
// connection set-up hands from one client to the next.
#pragma once

#include "platform/uefi/protocols/ip4.h"

// The station's address, mask and routes, as a DHCP lease or a fixed
// configuration gives them. RouteTable is a pool array owned by the record's
// holder.
struct IpInfo {
  EFI_IPv4_ADDRESS StationAddress = {};
  EFI_IPv4_ADDRESS SubnetMask = {};
  UINT32 RouteTableSize = 0;
  EFI_IP4_ROUTE_TABLE *RouteTable = nullptr;
};

// Written by the name lookup, read by the HTTP connection.
extern EFI_IPv4_ADDRESS gServerAddress;
// Where DNS queries go and the station address the DNS channel uses.
extern EFI_IPv4_ADDRESS gDnsServerAddress;
extern EFI_IPv4_ADDRESS gDnsStationAddress;
// The adapter the next channel is opened on.
extern EFI_HANDLE gChannelNic;

inline constexpr UINTN kIpv4Size = 4;
inline bool IsZeroAddress(const EFI_IPv4_ADDRESS &address) {
  return (address.Addr[0] | address.Addr[1] | address.Addr[2] | address.Addr[3]) == 0;
}

// Network waits poll and count virtual or real time in these units.
inline constexpr UINT64 kHundredNanosecondsPerSecond = 10'000'000;

// The debug-trace level of the network clients' messages.
inline constexpr UINTN kNetTraceLevel = 0x40;
