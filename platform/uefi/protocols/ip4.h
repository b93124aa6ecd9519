// IPv4 and IPv4 Config 2: the platform's IP layer under UDP4 and TCP4, its
// mode data (which the transport protocols report too), and the per-adapter
// configuration through which DHCP is switched on.
#pragma once

#include "platform/uefi/protocols/managed_network.h"

inline constexpr EFI_GUID gEfiIp4ServiceBindingProtocolGuid = {
    0xC51711E7, 0xB4BF, 0x404A, {0xBF, 0xB8, 0x0A, 0x04, 0x8E, 0xF1, 0xFF, 0xE4}};
inline constexpr EFI_GUID gEfiIp4ProtocolGuid = {
    0x41D94CD2, 0x35B6, 0x455A, {0x82, 0x58, 0xD4, 0xE5, 0x13, 0x34, 0xAA, 0xDD}};
inline constexpr EFI_GUID gEfiIp4Config2ProtocolGuid = {
    0x5B446ED1, 0xE30B, 0x4FAA, {0x87, 0x1A, 0x36, 0x54, 0xEC, 0xA3, 0x60, 0x80}};
// The older IPv4 configuration protocol; only its presence is tested.
inline constexpr EFI_GUID gEfiIp4ConfigProtocolGuid = {
    0x3B95AA31, 0x3793, 0x434B, {0x86, 0x67, 0xC8, 0x07, 0x08, 0x92, 0xE0, 0x5E}};

struct EFI_IP4_CONFIG_DATA {
  UINT8 DefaultProtocol;
  BOOLEAN AcceptAnyProtocol;
  BOOLEAN AcceptIcmpErrors;
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT8 TypeOfService;
  UINT8 TimeToLive;
  BOOLEAN DoNotFragment;
  BOOLEAN RawData;
  UINT32 ReceiveTimeout;
  UINT32 TransmitTimeout;
};

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_ICMP_TYPE {
  UINT8 Type;
  UINT8 Code;
};

struct EFI_IP4_MODE_DATA {
  BOOLEAN IsStarted;
  UINT32 MaxPacketSize;
  EFI_IP4_CONFIG_DATA ConfigData;
  BOOLEAN IsConfigured;
  UINT32 GroupCount;
  EFI_IPv4_ADDRESS *GroupTable;
  UINT32 RouteCount;
  EFI_IP4_ROUTE_TABLE *RouteTable;
  UINT32 IcmpTypeCount;
  EFI_IP4_ICMP_TYPE *IcmpTypeList;
};

// The packet of an IPv4 token is left untyped: this driver sends nothing
// through IPv4 itself.
struct EFI_IP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  void *Packet;
};

struct EFI_IP4_PROTOCOL {
  EFI_STATUS(EFIAPI *GetModeData)(EFI_IP4_PROTOCOL *This, EFI_IP4_MODE_DATA *Ip4ModeData,
                                  EFI_MANAGED_NETWORK_CONFIG_DATA *MnpConfigData, EFI_SIMPLE_NETWORK_MODE *SnpModeData);
  EFI_STATUS(EFIAPI *Configure)(EFI_IP4_PROTOCOL *This, EFI_IP4_CONFIG_DATA *IpConfigData);
  EFI_STATUS(EFIAPI *Groups)(EFI_IP4_PROTOCOL *This, BOOLEAN JoinFlag, EFI_IPv4_ADDRESS *GroupAddress);
  EFI_STATUS(EFIAPI *Routes)(EFI_IP4_PROTOCOL *This, BOOLEAN DeleteRoute, EFI_IPv4_ADDRESS *SubnetAddress,
                             EFI_IPv4_ADDRESS *SubnetMask, EFI_IPv4_ADDRESS *GatewayAddress);
  EFI_STATUS(EFIAPI *Transmit)(EFI_IP4_PROTOCOL *This, EFI_IP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Receive)(EFI_IP4_PROTOCOL *This, EFI_IP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Cancel)(EFI_IP4_PROTOCOL *This, EFI_IP4_COMPLETION_TOKEN *Token);
  EFI_STATUS(EFIAPI *Poll)(EFI_IP4_PROTOCOL *This);
};

enum EFI_IP4_CONFIG2_DATA_TYPE : UINT32 {
  Ip4Config2DataTypeInterfaceInfo,
  Ip4Config2DataTypePolicy,
  Ip4Config2DataTypeManualAddress,
  Ip4Config2DataTypeGateway,
  Ip4Config2DataTypeDnsServer,
  Ip4Config2DataTypeMaximum
};

enum EFI_IP4_CONFIG2_POLICY : UINT32 { Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp, Ip4Config2PolicyMax };

inline constexpr UINTN kIp4Config2InterfaceNameSize = 32;

struct EFI_IP4_CONFIG2_INTERFACE_INFO {
  CHAR16 Name[kIp4Config2InterfaceNameSize];
  UINT8 IfType;
  UINT32 HwAddressSize;
  EFI_MAC_ADDRESS HwAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  UINT32 RouteTableSize;
  EFI_IP4_ROUTE_TABLE *RouteTable;
};

struct EFI_IP4_CONFIG2_PROTOCOL {
  EFI_STATUS(EFIAPI *SetData)(EFI_IP4_CONFIG2_PROTOCOL *This, EFI_IP4_CONFIG2_DATA_TYPE DataType, UINTN DataSize,
                              void *Data);
  EFI_STATUS(EFIAPI *GetData)(EFI_IP4_CONFIG2_PROTOCOL *This, EFI_IP4_CONFIG2_DATA_TYPE DataType, UINTN *DataSize,
                              void *Data);
  EFI_STATUS(EFIAPI *RegisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL *This, EFI_IP4_CONFIG2_DATA_TYPE DataType,
                                         EFI_EVENT Event);
  EFI_STATUS(EFIAPI *UnregisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL *This, EFI_IP4_CONFIG2_DATA_TYPE DataType,
                                           EFI_EVENT Event);
};
