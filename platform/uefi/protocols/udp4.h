// UDP4: datagram instances made by the UDP4 service binding of an adapter.
#pragma once

#include "platform/uefi/protocols/ip4.h"

inline constexpr EFI_GUID gEfiUdp4ServiceBindingProtocolGuid = {
    0x83F01464, 0x99BD, 0x45E5, {0xB3, 0x83, 0xAF, 0x63, 0x05, 0xD8, 0xE9, 0xE6}};
inline constexpr EFI_GUID gEfiUdp4ProtocolGuid = {
    0x3AD9DF29, 0x4501, 0x478D, {0xB1, 0xF8, 0x7F, 0x7F, 0xE7, 0x0E, 0x50, 0xF3}};

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  BOOLEAN DoNotFragment;
  UINT32 ReceiveTimeout;
  UINT32 TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
};

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  UINT16 SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  UINT16 DestinationPort;
};

struct EFI_UDP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void *FragmentBuffer;
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA *UdpSessionData;
  EFI_IPv4_ADDRESS *GatewayAddress;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA *RxData;
    EFI_UDP4_TRANSMIT_DATA *TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  EFI_STATUS(EFIAPI *GetModeData)(EFI_UDP4_PROTOCOL *This, EFI_UDP4_CONFIG_DATA *Udp4ConfigData,
                                  EFI_IP4_MODE_DATA *Ip4ModeData, EFI_MANAGED_NETWORK_CONFIG_DATA *MnpConfigData,
                                  EFI_SIMPLE_NETWORK_MODE *SnpModeData);
  EFI_STATUS(EFIAPI *Configure)(EFI_UDP4_PROTOCOL *This, EFI_UDP4_CONFIG_DATA *UdpConfigData);
  EFI_STATUS(EFIAPI *Groups)(EFI_UDP4_PROTOCOL *This, BOOLEAN JoinFlag, EFI_IPv4_ADDRESS *MulticastAddress);
  EFI_STATUS(EFIAPI *Routes)(EFI_UDP4_PROTOCOL *This, BOOLEAN DeleteRoute, EFI_IPv4_ADDRESS *SubnetAddress,
                             EFI_IPv4_ADDRESS *SubnetMask, EFI_IPv4_ADDRESS *GatewayAddress);
  EFI_STATUS(EFIAPI *Transmit)(EFI_UDP4_PROTOCOL *This, EFI_UDP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Receive)(EFI_UDP4_PROTOCOL *This, EFI_UDP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Cancel)(EFI_UDP4_PROTOCOL *This, EFI_UDP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Poll)(EFI_UDP4_PROTOCOL *This);
};
