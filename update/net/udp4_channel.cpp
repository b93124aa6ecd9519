// The UDP channel of the DNS client.
#include "update/net/udp4_channel.h"

#include "platform/memory.h"
#include "platform/services.h"
#include "update/net/wait_timer.h"

namespace {

constexpr UINT8 kTimeToLive = 64;

void EFIAPI Udp4TransmitCallback(EFI_EVENT, void *context) { static_cast<Udp4Pack *>(context)->TxFlag = TRUE; }
void EFIAPI Udp4ReceiveCallback(EFI_EVENT, void *context) { static_cast<Udp4Pack *>(context)->RxFlag = TRUE; }

void CloseTokenEvent(EFI_EVENT &event) {
  if (event != nullptr) gBS->CloseEvent(event);
  event = nullptr;
}

// Cancels a token that is still pending so that it cannot complete later
// into a record that has moved on.
void CancelPending(Udp4Pack *pack, EFI_UDP4_COMPLETION_TOKEN *token) {
  if (pack->Udp4 != nullptr && token->Event != nullptr && token->Status == EFI_NOT_READY)
    pack->Udp4->Cancel(pack->Udp4, token);
}

}  // namespace

EFI_STATUS UDPOpenInstance(EFI_HANDLE agent, Udp4Pack *pack) {
  EFI_STATUS status = gBS->HandleProtocol(gChannelNic, &gEfiUdp4ServiceBindingProtocolGuid,
                                          reinterpret_cast<void **>(&pack->ServiceBinding));
  if (EFI_ERROR(status)) return status;
  status = pack->ServiceBinding->CreateChild(pack->ServiceBinding, &pack->UdpInstanceHandle);
  if (EFI_ERROR(status)) return status;
  status = gBS->OpenProtocol(pack->UdpInstanceHandle, &gEfiUdp4ProtocolGuid, reinterpret_cast<void **>(&pack->Udp4),
                             agent, pack->UdpInstanceHandle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    pack->ServiceBinding->DestroyChild(pack->ServiceBinding, pack->UdpInstanceHandle);
    pack->UdpInstanceHandle = nullptr;
    pack->Udp4 = nullptr;
    return status;
  }
  pack->Agent = agent;
  return EFI_SUCCESS;
}

EFI_STATUS UDPCloseInstance(EFI_HANDLE agent, Udp4Pack *pack) {
  CancelPending(pack, &pack->TransmitToken);
  CancelPending(pack, &pack->ReceiveToken);
  CloseTokenEvent(pack->TransmitToken.Event);
  CloseTokenEvent(pack->ReceiveToken.Event);
  if (pack->UdpInstanceHandle == nullptr) return EFI_SUCCESS;
  if (pack->Udp4 != nullptr) pack->Udp4->Configure(pack->Udp4, nullptr);
  EFI_STATUS result =
      gBS->CloseProtocol(pack->UdpInstanceHandle, &gEfiUdp4ProtocolGuid, agent, pack->UdpInstanceHandle);
  const EFI_STATUS destroyed = pack->ServiceBinding->DestroyChild(pack->ServiceBinding, pack->UdpInstanceHandle);
  if (!EFI_ERROR(result)) result = destroyed;
  pack->UdpInstanceHandle = nullptr;
  pack->Udp4 = nullptr;
  return result;
}

EFI_STATUS InitializeInstanceData(Udp4Pack *pack) {
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Udp4TransmitCallback, pack, &pack->TransmitToken.Event);
  if (EFI_ERROR(status)) {
    pack->TransmitToken.Event = nullptr;
    return status;
  }
  status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Udp4ReceiveCallback, pack, &pack->ReceiveToken.Event);
  if (EFI_ERROR(status)) {
    pack->ReceiveToken.Event = nullptr;
    CloseTokenEvent(pack->TransmitToken.Event);
    return status;
  }
  pack->TransmitToken.Status = EFI_SUCCESS;
  pack->ReceiveToken.Status = EFI_SUCCESS;
  return EFI_SUCCESS;
}

EFI_STATUS UDPConfigure(EFI_UDP4_CONFIG_DATA *config, Udp4Pack *pack) {
  *config = {};
  config->AcceptBroadcast = TRUE;
  config->AllowDuplicatePort = TRUE;
  config->TimeToLive = kTimeToLive;
  config->StationAddress = pack->StationAddress;
  config->SubnetMask = pack->SubnetMask;
  config->RemoteAddress = pack->DnsServerAddress;
  config->RemotePort = pack->RemotePort;
  pack->SessionData = {};
  pack->SessionData.SourceAddress = pack->StationAddress;
  pack->SessionData.DestinationAddress = pack->DnsServerAddress;
  pack->SessionData.DestinationPort = pack->RemotePort;
  return pack->Udp4->Configure(pack->Udp4, config);
}

EFI_STATUS DNSAddRoutes(Udp4Pack *pack, const IpInfo *routes) {
  for (UINT32 i = 0; i < routes->RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE route = routes->RouteTable[i];
    if (IsZeroAddress(route.GatewayAddress)) continue;
    const EFI_STATUS status =
        pack->Udp4->Routes(pack->Udp4, FALSE, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS DNSTransmit(const CHAR8 *data, Udp4Pack *pack, UINTN length) {
  if (length > kUdpDatagramLimit) return EFI_BAD_BUFFER_SIZE;
  pack->TxData = {};
  pack->TxData.UdpSessionData = &pack->SessionData;
  pack->TxData.DataLength = static_cast<UINT32>(length);
  pack->TxData.FragmentCount = 1;
  pack->TxData.FragmentTable[0].FragmentLength = static_cast<UINT32>(length);
  pack->TxData.FragmentTable[0].FragmentBuffer = const_cast<CHAR8 *>(data);
  pack->TransmitToken.Packet.TxData = &pack->TxData;
  pack->TransmitToken.Status = EFI_NOT_READY;
  pack->TxFlag = FALSE;
  EFI_STATUS status = pack->Udp4->Transmit(pack->Udp4, &pack->TransmitToken);
  if (EFI_ERROR(status)) {
    pack->TransmitToken.Status = status;
    return status;
  }
  WaitTimer timer;
  status = timer.Start(kUdpWaitTime);
  if (EFI_ERROR(status)) {
    CancelPending(pack, &pack->TransmitToken);
    return status;
  }
  while (!pack->TxFlag) {
    if (timer.Expired()) {
      CancelPending(pack, &pack->TransmitToken);
      pack->TxFlag = FALSE;
      return EFI_TIMEOUT;
    }
    pack->Udp4->Poll(pack->Udp4);
  }
  pack->TxFlag = FALSE;
  return pack->TransmitToken.Status;
}

EFI_STATUS UDPReceive(Udp4Pack *pack) {
  pack->ReceivedLength = 0;
  pack->ReceiveToken.Packet.RxData = nullptr;
  pack->ReceiveToken.Status = EFI_NOT_READY;
  pack->RxFlag = FALSE;
  EFI_STATUS status = pack->Udp4->Receive(pack->Udp4, &pack->ReceiveToken);
  if (EFI_ERROR(status)) {
    pack->ReceiveToken.Status = status;
    return status;
  }
  WaitTimer timer;
  status = timer.Start(kUdpWaitTime);
  if (EFI_ERROR(status)) {
    CancelPending(pack, &pack->ReceiveToken);
    return status;
  }
  while (!pack->RxFlag) {
    if (timer.Expired()) {
      CancelPending(pack, &pack->ReceiveToken);
      pack->RxFlag = FALSE;
      return EFI_TIMEOUT;
    }
    pack->Udp4->Poll(pack->Udp4);
  }
  pack->RxFlag = FALSE;
  if (EFI_ERROR(pack->ReceiveToken.Status)) return pack->ReceiveToken.Status;
  EFI_UDP4_RECEIVE_DATA *rx = pack->ReceiveToken.Packet.RxData;
  if (rx == nullptr) return EFI_PROTOCOL_ERROR;
  // Copy the fragments out, then hand the driver's buffer back at once.
  status = EFI_SUCCESS;
  if (rx->DataLength > kUdpDatagramLimit) {
    status = EFI_BAD_BUFFER_SIZE;
  } else {
    UINTN copied = 0;
    for (UINT32 i = 0; i < rx->FragmentCount && copied < rx->DataLength; ++i) {
      const EFI_UDP4_FRAGMENT_DATA &fragment = rx->FragmentTable[i];
      UINTN length = fragment.FragmentLength;
      if (length > rx->DataLength - copied) length = rx->DataLength - copied;
      CopyMem(pack->Received + copied, fragment.FragmentBuffer, length);
      copied += length;
    }
    pack->ReceivedLength = copied;
  }
  if (rx->RecycleSignal != nullptr) gBS->SignalEvent(rx->RecycleSignal);
  pack->ReceiveToken.Packet.RxData = nullptr;
  return status;
}
