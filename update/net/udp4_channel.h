// The DNS client's UDP channel: one child of an adapter's UDP4 service
// binding, its tokens and configuration, and the send and receive steps
// that poll the instance until a token completes or the wait runs out.
#pragma once

#include "platform/uefi/protocols/udp4.h"
#include "update/net/net_types.h"

inline constexpr UINT16 kDnsPort = 53;
inline constexpr UINTN kUdpDatagramLimit = 512;
// No answer within this time ends a wait with EFI_TIMEOUT.
inline constexpr UINT64 kUdpWaitTime = 10 * kHundredNanosecondsPerSecond;

struct Udp4Pack {
  EFI_UDP4_PROTOCOL *Udp4 = nullptr;
  EFI_HANDLE UdpInstanceHandle = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL *ServiceBinding = nullptr;
  EFI_HANDLE Agent = nullptr;  // the agent the instance was opened by
  EFI_UDP4_COMPLETION_TOKEN TransmitToken = {};
  EFI_UDP4_COMPLETION_TOKEN ReceiveToken = {};
  EFI_UDP4_TRANSMIT_DATA TxData = {};
  EFI_UDP4_SESSION_DATA SessionData = {};
  // The last datagram received, copied out of the driver's buffer.
  UINT8 Received[kUdpDatagramLimit] = {};
  UINTN ReceivedLength = 0;
  EFI_IPv4_ADDRESS StationAddress = {};
  EFI_IPv4_ADDRESS DnsServerAddress = {};
  EFI_IPv4_ADDRESS SubnetMask = {};
  volatile BOOLEAN TxFlag = FALSE;
  volatile BOOLEAN RxFlag = FALSE;
  UINT16 RemotePort = kDnsPort;
};

EFI_STATUS UDPOpenInstance(EFI_HANDLE agent, Udp4Pack *pack);
// Cancels what is pending, closes the token events, then closes and
// destroys the child. The first failure is returned.
EFI_STATUS UDPCloseInstance(EFI_HANDLE agent, Udp4Pack *pack);
EFI_STATUS InitializeInstanceData(Udp4Pack *pack);
// Fills *config and configures the instance with it.
EFI_STATUS UDPConfigure(EFI_UDP4_CONFIG_DATA *config, Udp4Pack *pack);
EFI_STATUS DNSAddRoutes(Udp4Pack *pack, const IpInfo *routes);
// Sends one datagram and waits for its completion.
EFI_STATUS DNSTransmit(const CHAR8 *data, Udp4Pack *pack, UINTN length);
// Waits for one datagram and copies it into pack->Received. A datagram
// longer than the buffer is refused with EFI_BAD_BUFFER_SIZE.
EFI_STATUS UDPReceive(Udp4Pack *pack);
