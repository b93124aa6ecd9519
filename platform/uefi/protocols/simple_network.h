// Simple Network: the raw frame access of one network adapter, under the
// Managed Network drivers; the board's PPPoE link driver sits in between.
#pragma once

#include "platform/uefi/protocols/managed_network.h"

inline constexpr EFI_GUID gEfiSimpleNetworkProtocolGuid = {
    0xA19832B9, 0xAC25, 0x11D3, {0x9A, 0x2D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_SIMPLE_NETWORK_PROTOCOL;

struct EFI_NETWORK_STATISTICS;

using EFI_SIMPLE_NETWORK_START = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This);
using EFI_SIMPLE_NETWORK_STOP = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This);
using EFI_SIMPLE_NETWORK_INITIALIZE = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN ExtraRxBufferSize,
                                                           UINTN ExtraTxBufferSize);
using EFI_SIMPLE_NETWORK_RESET = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, BOOLEAN ExtendedVerification);
using EFI_SIMPLE_NETWORK_SHUTDOWN = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This);
using EFI_SIMPLE_NETWORK_RECEIVE_FILTERS = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINT32 Enable,
                                                                UINT32 Disable, BOOLEAN ResetMCastFilter,
                                                                UINTN MCastFilterCnt, EFI_MAC_ADDRESS *MCastFilter);
using EFI_SIMPLE_NETWORK_STATION_ADDRESS = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, BOOLEAN Reset,
                                                                EFI_MAC_ADDRESS *New);
using EFI_SIMPLE_NETWORK_STATISTICS = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, BOOLEAN Reset,
                                                           UINTN *StatisticsSize,
                                                           EFI_NETWORK_STATISTICS *StatisticsTable);
using EFI_SIMPLE_NETWORK_MCAST_IP_TO_MAC = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, BOOLEAN IPv6,
                                                                EFI_IP_ADDRESS *IP, EFI_MAC_ADDRESS *MAC);
using EFI_SIMPLE_NETWORK_NVDATA = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, BOOLEAN ReadWrite,
                                                       UINTN Offset, UINTN BufferSize, void *Buffer);
using EFI_SIMPLE_NETWORK_GET_STATUS = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINT32 *InterruptStatus,
                                                           void **TxBuf);
using EFI_SIMPLE_NETWORK_TRANSMIT = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN HeaderSize,
                                                         UINTN BufferSize, void *Buffer, EFI_MAC_ADDRESS *SrcAddr,
                                                         EFI_MAC_ADDRESS *DestAddr, UINT16 *Protocol);
using EFI_SIMPLE_NETWORK_RECEIVE = EFI_STATUS(EFIAPI *)(EFI_SIMPLE_NETWORK_PROTOCOL *This, UINTN *HeaderSize,
                                                        UINTN *BufferSize, void *Buffer, EFI_MAC_ADDRESS *SrcAddr,
                                                        EFI_MAC_ADDRESS *DestAddr, UINT16 *Protocol);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  UINT64 Revision;
  EFI_SIMPLE_NETWORK_START Start;
  EFI_SIMPLE_NETWORK_STOP Stop;
  EFI_SIMPLE_NETWORK_INITIALIZE Initialize;
  EFI_SIMPLE_NETWORK_RESET Reset;
  EFI_SIMPLE_NETWORK_SHUTDOWN Shutdown;
  EFI_SIMPLE_NETWORK_RECEIVE_FILTERS ReceiveFilters;
  EFI_SIMPLE_NETWORK_STATION_ADDRESS StationAddress;
  EFI_SIMPLE_NETWORK_STATISTICS Statistics;
  EFI_SIMPLE_NETWORK_MCAST_IP_TO_MAC MCastIpToMac;
  EFI_SIMPLE_NETWORK_NVDATA NvData;
  EFI_SIMPLE_NETWORK_GET_STATUS GetStatus;
  EFI_SIMPLE_NETWORK_TRANSMIT Transmit;
  EFI_SIMPLE_NETWORK_RECEIVE Receive;
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE *Mode;
};
