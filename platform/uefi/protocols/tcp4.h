// TCP4: connection instances made by the TCP4 service binding of an adapter.
#pragma once

#include "platform/uefi/protocols/ip4.h"

inline constexpr EFI_GUID gEfiTcp4ServiceBindingProtocolGuid = {
    0x00720665, 0x67EB, 0x4A99, {0xBA, 0xF7, 0xD3, 0xC3, 0x3A, 0x1C, 0x7C, 0xC9}};
inline constexpr EFI_GUID gEfiTcp4ProtocolGuid = {
    0x65530BC7, 0xA359, 0x410F, {0xB0, 0x10, 0x5A, 0xAD, 0xC7, 0xEC, 0x2B, 0x62}};

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT16 StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  UINT16 RemotePort;
  BOOLEAN ActiveFlag;
};

struct EFI_TCP4_OPTION {
  UINT32 ReceiveBufferSize;
  UINT32 SendBufferSize;
  UINT32 MaxSynBackLog;
  UINT32 ConnectionTimeout;
  UINT32 DataRetries;
  UINT32 FinTimeout;
  UINT32 TimeWaitTimeout;
  UINT32 KeepAliveProbes;
  UINT32 KeepAliveTime;
  UINT32 KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION *ControlOption;
};

enum EFI_TCP4_CONNECTION_STATE : UINT32 {
  Tcp4StateClosed,
  Tcp4StateListen,
  Tcp4StateSynSent,
  Tcp4StateSynReceived,
  Tcp4StateEstablished,
  Tcp4StateFinWait1,
  Tcp4StateFinWait2,
  Tcp4StateClosing,
  Tcp4StateTimeWait,
  Tcp4StateCloseWait,
  Tcp4StateLastAck
};

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_LISTEN_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  EFI_HANDLE NewChildHandle;
};

struct EFI_TCP4_FRAGMENT_DATA {
  UINT32 FragmentLength;
  void *FragmentBuffer;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  UINT32 DataLength;
  UINT32 FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA *RxData;
    EFI_TCP4_TRANSMIT_DATA *TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
  EFI_STATUS(EFIAPI *GetModeData)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_CONNECTION_STATE *Tcp4State,
                                  EFI_TCP4_CONFIG_DATA *Tcp4ConfigData, EFI_IP4_MODE_DATA *Ip4ModeData,
                                  EFI_MANAGED_NETWORK_CONFIG_DATA *MnpConfigData, EFI_SIMPLE_NETWORK_MODE *SnpModeData);
  EFI_STATUS(EFIAPI *Configure)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_CONFIG_DATA *TcpConfigData);
  EFI_STATUS(EFIAPI *Routes)(EFI_TCP4_PROTOCOL *This, BOOLEAN DeleteRoute, EFI_IPv4_ADDRESS *SubnetAddress,
                             EFI_IPv4_ADDRESS *SubnetMask, EFI_IPv4_ADDRESS *GatewayAddress);
  EFI_STATUS(EFIAPI *Connect)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_CONNECTION_TOKEN *ConnectionToken);
  EFI_STATUS(EFIAPI *Accept)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_LISTEN_TOKEN *ListenToken);
  EFI_STATUS(EFIAPI *Transmit)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_IO_TOKEN *Token);
  EFI_STATUS(EFIAPI *Receive)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_IO_TOKEN *Token);
  EFI_STATUS(EFIAPI *Close)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_CLOSE_TOKEN *CloseToken);
  EFI_STATUS(EFIAPI *Cancel)(EFI_TCP4_PROTOCOL *This, EFI_TCP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Poll)(EFI_TCP4_PROTOCOL *This);
};
