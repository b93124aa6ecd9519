// The TCP channel of the HTTP client.
#include "update/net/tcp4_channel.h"

#include "platform/services.h"
#include "platform/strings.h"
#include "update/net/wait_timer.h"

namespace {

constexpr UINT8 kTimeToLive = 128;
constexpr UINT32 kBufferSize = 0xFFFF;
constexpr UINT32 kSynBacklog = 5;
constexpr UINT32 kConnectionTimeout = 15;
constexpr UINT32 kDataRetries = 12;
constexpr UINT32 kFinTimeout = 2;
constexpr UINT32 kTimeWaitTimeout = 1;
constexpr UINT32 kKeepAliveProbes = 6;
constexpr UINT32 kKeepAliveTime = 7200;
constexpr UINT32 kKeepAliveInterval = 30;

Tcp4Pack *PackOf(void *context) { return static_cast<Tcp4Pack *>(context); }
void EFIAPI Tcp4ConnectCallback(EFI_EVENT, void *context) { PackOf(context)->ConnectFlag = TRUE; }
void EFIAPI Tcp4TransmitCallback(EFI_EVENT, void *context) { PackOf(context)->TxFlag = TRUE; }
void EFIAPI Tcp4ReceiveCallback(EFI_EVENT, void *context) { PackOf(context)->RxFlag = TRUE; }
void EFIAPI Tcp4CloseCallback(EFI_EVENT, void *context) { PackOf(context)->CloseFlag = TRUE; }

void CloseTokenEvent(EFI_EVENT &event) {
  if (event != nullptr) gBS->CloseEvent(event);
  event = nullptr;
}

// Waits, bounded, for the transmit still in flight, so that its token can
// be used again.
EFI_STATUS FinishTransmit(Tcp4Pack *pack) {
  if (!pack->TransmitPending) return EFI_SUCCESS;
  WaitTimer timer;
  EFI_STATUS status = timer.Start(kTcpReceiveWaitTime);
  while (!EFI_ERROR(status) && !pack->TxFlag) {
    if (timer.Expired()) {
      pack->Tcp4->Cancel(pack->Tcp4, &pack->TransmitToken.CompletionToken);
      status = EFI_TIMEOUT;
      break;
    }
    pack->Tcp4->Poll(pack->Tcp4);
  }
  pack->TransmitPending = FALSE;
  pack->TxFlag = FALSE;
  return EFI_ERROR(status) ? status : pack->TransmitToken.CompletionToken.Status;
}

}  // namespace

EFI_STATUS TCPOpenInstance(EFI_HANDLE agent, Tcp4Pack *pack) {
  EFI_STATUS status = gBS->HandleProtocol(gChannelNic, &gEfiTcp4ServiceBindingProtocolGuid,
                                          reinterpret_cast<void **>(&pack->ServiceBinding));
  if (EFI_ERROR(status)) return status;
  status = pack->ServiceBinding->CreateChild(pack->ServiceBinding, &pack->Child);
  if (EFI_ERROR(status)) return status;
  status = gBS->OpenProtocol(pack->Child, &gEfiTcp4ProtocolGuid, reinterpret_cast<void **>(&pack->Tcp4), agent,
                             pack->Child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    pack->ServiceBinding->DestroyChild(pack->ServiceBinding, pack->Child);
    pack->Child = nullptr;
    pack->Tcp4 = nullptr;
    return status;
  }
  pack->Agent = agent;
  return EFI_SUCCESS;
}

EFI_STATUS TCPCloseInstance(EFI_HANDLE agent, Tcp4Pack *pack) {
  if (pack->Tcp4 != nullptr) {
    pack->Tcp4->Cancel(pack->Tcp4, nullptr);
    pack->Tcp4->Configure(pack->Tcp4, nullptr);
  }
  pack->TransmitPending = FALSE;
  CloseTokenEvent(pack->ConnectionToken.CompletionToken.Event);
  CloseTokenEvent(pack->TransmitToken.CompletionToken.Event);
  CloseTokenEvent(pack->ReceiveToken.CompletionToken.Event);
  CloseTokenEvent(pack->CloseToken.CompletionToken.Event);
  if (pack->Child == nullptr) return EFI_SUCCESS;
  EFI_STATUS result = gBS->CloseProtocol(pack->Child, &gEfiTcp4ProtocolGuid, agent, pack->Child);
  const EFI_STATUS destroyed = pack->ServiceBinding->DestroyChild(pack->ServiceBinding, pack->Child);
  if (!EFI_ERROR(result)) result = destroyed;
  pack->Child = nullptr;
  pack->Tcp4 = nullptr;
  return result;
}

EFI_STATUS InitializeInstanceData(Tcp4Pack *pack) {
  struct {
    EFI_EVENT *Event;
    EFI_EVENT_NOTIFY Notify;
  } const events[] = {{&pack->ConnectionToken.CompletionToken.Event, Tcp4ConnectCallback},
                      {&pack->TransmitToken.CompletionToken.Event, Tcp4TransmitCallback},
                      {&pack->ReceiveToken.CompletionToken.Event, Tcp4ReceiveCallback},
                      {&pack->CloseToken.CompletionToken.Event, Tcp4CloseCallback}};
  for (const auto &e : events) {
    const EFI_STATUS status = gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, e.Notify, pack, e.Event);
    if (EFI_ERROR(status)) {
      *e.Event = nullptr;
      for (const auto &made : events) CloseTokenEvent(*made.Event);
      return status;
    }
  }
  pack->TxData.Push = TRUE;
  pack->TxData.Urgent = FALSE;
  pack->TransmitToken.Packet.TxData = &pack->TxData;
  pack->ReceiveToken.Packet.RxData = &pack->RxData;
  pack->CloseToken.AbortOnClose = FALSE;
  return EFI_SUCCESS;
}

EFI_STATUS TCPConfigure(EFI_TCP4_CONFIG_DATA *config, Tcp4Pack *pack, const EFI_IPv4_ADDRESS &remote) {
  EFI_TCP4_OPTION option = {};
  option.ReceiveBufferSize = kBufferSize;
  option.SendBufferSize = kBufferSize;
  option.MaxSynBackLog = kSynBacklog;
  option.ConnectionTimeout = kConnectionTimeout;
  option.DataRetries = kDataRetries;
  option.FinTimeout = kFinTimeout;
  option.TimeWaitTimeout = kTimeWaitTimeout;
  option.KeepAliveProbes = kKeepAliveProbes;
  option.KeepAliveTime = kKeepAliveTime;
  option.KeepAliveInterval = kKeepAliveInterval;
  option.EnableNagle = TRUE;
  *config = {};
  config->TimeToLive = kTimeToLive;
  config->AccessPoint.StationAddress = pack->StationAddress;
  config->AccessPoint.SubnetMask = pack->SubnetMask;
  config->AccessPoint.RemoteAddress = remote;
  config->AccessPoint.RemotePort = pack->RemotePort;
  config->AccessPoint.ActiveFlag = TRUE;
  config->ControlOption = &option;
  const EFI_STATUS status = pack->Tcp4->Configure(pack->Tcp4, config);
  config->ControlOption = nullptr;
  return status;
}

EFI_STATUS HTTPAddRoutes(Tcp4Pack *pack, const IpInfo *routes) {
  for (UINT32 i = 0; i < routes->RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE route = routes->RouteTable[i];
    if (IsZeroAddress(route.GatewayAddress)) continue;
    const EFI_STATUS status =
        pack->Tcp4->Routes(pack->Tcp4, FALSE, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TcpConnectAndWait(Tcp4Pack *pack) {
  pack->ConnectFlag = FALSE;
  pack->ConnectionToken.CompletionToken.Status = EFI_NOT_READY;
  EFI_STATUS status = pack->Tcp4->Connect(pack->Tcp4, &pack->ConnectionToken);
  if (EFI_ERROR(status)) return status;
  WaitTimer timer;
  status = timer.Start(kTcpConnectWaitTime);
  if (EFI_ERROR(status)) return status;
  while (!pack->ConnectFlag) {
    if (timer.Expired()) return EFI_TIMEOUT;  // the caller closes the instance
    pack->Tcp4->Poll(pack->Tcp4);
  }
  pack->ConnectFlag = FALSE;
  return pack->ConnectionToken.CompletionToken.Status;
}

EFI_STATUS HttpTransmit(const CHAR8 *text, Tcp4Pack *pack) {
  EFI_STATUS status = FinishTransmit(pack);
  if (EFI_ERROR(status)) return status;
  const UINT32 length = static_cast<UINT32>(AsciiStrLen(text));
  pack->TxData.DataLength = length;
  pack->TxData.FragmentCount = 1;
  pack->TxData.FragmentTable[0].FragmentLength = length;
  pack->TxData.FragmentTable[0].FragmentBuffer = const_cast<CHAR8 *>(text);
  pack->TransmitToken.Packet.TxData = &pack->TxData;
  pack->TransmitToken.CompletionToken.Status = EFI_NOT_READY;
  pack->TxFlag = FALSE;
  status = pack->Tcp4->Transmit(pack->Tcp4, &pack->TransmitToken);
  if (EFI_ERROR(status)) return status;
  pack->TransmitPending = TRUE;
  if (!pack->TxFlag) return EFI_SUCCESS;
  pack->TransmitPending = FALSE;
  pack->TxFlag = FALSE;
  return pack->TransmitToken.CompletionToken.Status;
}

EFI_STATUS TcpReceiveSegment(Tcp4Pack *pack, UINTN *length) {
  *length = 0;
  pack->RxData = {};
  pack->RxData.DataLength = kTcpSegmentSize;
  pack->RxData.FragmentCount = 1;
  pack->RxData.FragmentTable[0].FragmentLength = kTcpSegmentSize;
  pack->RxData.FragmentTable[0].FragmentBuffer = pack->Segment;
  pack->ReceiveToken.Packet.RxData = &pack->RxData;
  pack->ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
  pack->RxFlag = FALSE;
  EFI_STATUS status = pack->Tcp4->Receive(pack->Tcp4, &pack->ReceiveToken);
  if (EFI_ERROR(status)) return status;
  WaitTimer timer;
  status = timer.Start(kTcpReceiveWaitTime);
  if (EFI_ERROR(status)) {
    pack->Tcp4->Cancel(pack->Tcp4, &pack->ReceiveToken.CompletionToken);
    return status;
  }
  while (!pack->RxFlag) {
    if (timer.Expired()) {
      pack->Tcp4->Cancel(pack->Tcp4, &pack->ReceiveToken.CompletionToken);
      pack->RxFlag = FALSE;
      return EFI_TIMEOUT;
    }
    pack->Tcp4->Poll(pack->Tcp4);
  }
  pack->RxFlag = FALSE;
  status = pack->ReceiveToken.CompletionToken.Status;
  if (EFI_ERROR(status)) return status;
  UINTN received = pack->RxData.FragmentTable[0].FragmentLength;
  if (received > kTcpSegmentSize) received = kTcpSegmentSize;
  pack->Segment[received] = 0;
  *length = received;
  return EFI_SUCCESS;
}

bool TcpIsEstablished(Tcp4Pack *pack) {
  EFI_TCP4_CONNECTION_STATE state = Tcp4StateClosed;
  if (pack->Tcp4 == nullptr) return false;
  if (EFI_ERROR(pack->Tcp4->GetModeData(pack->Tcp4, &state, nullptr, nullptr, nullptr, nullptr))) return false;
  return state == Tcp4StateEstablished;
}
