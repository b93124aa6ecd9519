// The HTTP client's TCP channel: one child of an adapter's TCP4 service
// binding with its tokens, and bounded connect, send and receive steps.
#pragma once

#include "platform/uefi/protocols/tcp4.h"
#include "update/net/net_types.h"

inline constexpr UINT16 kHttpPort = 80;
inline constexpr UINTN kTcpSegmentSize = 4096;
// A connect the TCP driver has not completed after its own 15 s, and a
// server that sends nothing for this long, end the wait.
inline constexpr UINT64 kTcpConnectWaitTime = 20 * kHundredNanosecondsPerSecond;
inline constexpr UINT64 kTcpReceiveWaitTime = 10 * kHundredNanosecondsPerSecond;

struct Tcp4Pack {
  EFI_TCP4_PROTOCOL *Tcp4 = nullptr;
  EFI_HANDLE Child = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL *ServiceBinding = nullptr;
  EFI_HANDLE Agent = nullptr;
  EFI_TCP4_CONNECTION_TOKEN ConnectionToken = {};
  EFI_TCP4_IO_TOKEN TransmitToken = {};
  EFI_TCP4_IO_TOKEN ReceiveToken = {};
  EFI_TCP4_TRANSMIT_DATA TxData = {};
  EFI_TCP4_RECEIVE_DATA RxData = {};
  EFI_TCP4_CLOSE_TOKEN CloseToken = {};
  UINT8 Segment[kTcpSegmentSize + 1] = {};
  EFI_IPv4_ADDRESS StationAddress = {};
  EFI_IPv4_ADDRESS SubnetMask = {};
  volatile BOOLEAN ConnectFlag = FALSE;
  volatile BOOLEAN TxFlag = FALSE;
  volatile BOOLEAN RxFlag = FALSE;
  volatile BOOLEAN CloseFlag = FALSE;
  BOOLEAN TransmitPending = FALSE;
  UINT16 RemotePort = kHttpPort;
};

EFI_STATUS TCPOpenInstance(EFI_HANDLE agent, Tcp4Pack *pack);
// Cancels what is pending, closes the token events, unconfigures, closes
// and destroys the child.
EFI_STATUS TCPCloseInstance(EFI_HANDLE agent, Tcp4Pack *pack);
EFI_STATUS InitializeInstanceData(Tcp4Pack *pack);
EFI_STATUS TCPConfigure(EFI_TCP4_CONFIG_DATA *config, Tcp4Pack *pack, const EFI_IPv4_ADDRESS &remote);
EFI_STATUS HTTPAddRoutes(Tcp4Pack *pack, const IpInfo *routes);
// Connects and waits for the connection token, bounded.
EFI_STATUS TcpConnectAndWait(Tcp4Pack *pack);
// Queues one segment; returns while it may still be in flight.
EFI_STATUS HttpTransmit(const CHAR8 *text, Tcp4Pack *pack);
// Waits for the next segment into pack->Segment; *length is its size.
// EFI_CONNECTION_FIN when the server has closed, EFI_TIMEOUT when it sent
// nothing in time (the receive is cancelled).
EFI_STATUS TcpReceiveSegment(Tcp4Pack *pack, UINTN *length);
bool TcpIsEstablished(Tcp4Pack *pack);
