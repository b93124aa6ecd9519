// The DNS client of the updater, published as a protocol on the handle of
// the network protocols: it resolves the update host with one A query over
// a fresh UDP channel per attempt.
#pragma once

#include "update/net/udp4_channel.h"

inline constexpr EFI_GUID gKelmDnsProtocolGuid = {
    0x523E5D4F, 0x0EEA, 0x44E3, {0x95, 0x13, 0xD1, 0x5B, 0x92, 0xD2, 0x0F, 0x96}};

struct DnsSession {
  IpInfo *Routes = nullptr;
  Udp4Pack *Channel = nullptr;
  EFI_HANDLE ImageHandle = nullptr;
  EFI_HANDLE Handle = nullptr;
  EFI_UDP4_CONFIG_DATA *Udp4CfgData = nullptr;
  UINT16 TransactionID = 0;
};

struct KelmDnsProtocol {
  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  EFI_STATUS(EFIAPI *DNSDeviceHandle)(KelmDnsProtocol *This, UINTN *Count, EFI_HANDLE **Handles);
  EFI_STATUS(EFIAPI *DNSInit)(KelmDnsProtocol *This, DnsSession **Session, UINT8 SubnetMask[4]);
  EFI_STATUS(EFIAPI *DNSConnect)(KelmDnsProtocol *This, EFI_HANDLE Nic, IpInfo *Routes, DnsSession *Session);
  EFI_STATUS(EFIAPI *GetIPbyName)(KelmDnsProtocol *This, DnsSession *Session, CHAR8 *HostName);
  EFI_STATUS(EFIAPI *GetIdxIPbyName)(KelmDnsProtocol *This, DnsSession *Session);
};

extern KelmDnsProtocol gKelmDnsProtocol;

// Closes the session's channel and frees the session.
void DNSFreeSession(DnsSession *session);
