// PPPoE discovery (PADI, PADO, PADR, PADS, PADT), the framing of every
// frame the client sends, the shared receive path and the 0.5-second timer.
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/protocols/ip4.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace pppoe;

namespace {

constexpr CHAR8 kServiceName[] = {'B', 'I', 'O', 'S'};
constexpr UINT64 kTimerPeriod = 5'000'000;  // 100 ns units: 0.5 s
constexpr UINT32 kMaxDiscoveryResends = 5;
constexpr UINTN kDumpBytes = 30;
constexpr UINTN kTagTextSize = 65;
constexpr UINT16 kPapProtocol = 0xC023;
constexpr UINT16 kChapProtocol = 0xC223;
// Discovery's own bound, beyond the timer's six sends: 1 ms polls.
constexpr UINTN kDiscoveryPolls = 5000;

bool SameMac(const UINT8 *a, const UINT8 *b) { return CompareMem(a, b, kMacSize) == 0; }

// A tag value as printable text, cut to the buffer.
const CHAR8 *TagText(const UINT8 *value, UINTN length, CHAR8 (&text)[kTagTextSize]) {
  const UINTN shown = length < kTagTextSize - 1 ? length : kTagTextSize - 1;
  for (UINTN i = 0; i < shown; ++i)
    text[i] = (value[i] >= 0x20 && value[i] < 0x7F) ? static_cast<CHAR8>(value[i]) : '.';
  text[shown] = '\0';
  return text;
}

UINT8 *NewDiscoveryFrame(PppoeService *service, const UINT8 *destination, Code code) {
  auto *frame = static_cast<UINT8 *>(AllocateZeroPool(kDiscoveryFrameSize));
  if (frame == nullptr) return nullptr;
  FrameHeader *header = Header(frame);
  CopyMem(header->Destination, destination, kMacSize);
  CopyMem(header->Source, service->SessionInfo->ClientAddress.Addr, kMacSize);
  WriteBigEndian16(header->EtherType, static_cast<UINT16>(EtherType::Discovery));
  header->VersionType = kVersionType;
  header->Code = static_cast<UINT8>(code);
  return frame;
}

void AddHostUniq(UINT8 *frame, PppoeService *service) {
  ++service->PPPOEHostUniq;
  UINT8 value[4];
  CopyMem(value, &service->PPPOEHostUniq, sizeof value);  // the processor's byte order, as sent
  PPPOEAddTag(frame, static_cast<UINT16>(TagType::HostUniq), value, sizeof value);
}

struct PendingTransmit {
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN Token = {};
  EFI_MANAGED_NETWORK_TRANSMIT_DATA Data = {};
  UINT8 *Frame = nullptr;
};

void FreeTransmit(PendingTransmit *pending) {
  if (pending->Token.Event != nullptr) gBS->CloseEvent(pending->Token.Event);
  FreePool(pending->Frame);
  FreePool(pending);
}

void EFIAPI PPPOESendFrameComplete(EFI_EVENT, void *context) { FreeTransmit(static_cast<PendingTransmit *>(context)); }

void Receive_PPPOE_Frame(EFI_STATUS status, PppoeService *service);

void EFIAPI PPPOEFrameReceivedCallback(EFI_EVENT, void *context) {
  auto *record = static_cast<PppoeRxRecord *>(context);
  DebugTrace(0, "~~PPPOE Frame Received~~\n");
  record->Service->RxToken = &record->Token;
  if (!EFI_ERROR(record->Token.Status) && record->Token.Packet.RxData != nullptr)
    record->Handler(EFI_SUCCESS, record->Service);
  else
    DebugTrace(0, "Mnp error, Status=%r.\n", record->Token.Status);
}

void EFIAPI PPPOETimerCallback(EFI_EVENT, void *context) {
  auto *service = static_cast<PppoeService *>(context);
  PppoeConfig *config = service->Config;
  switch (service->PPPOEState) {
    case PppoeState::PadiSent:
    case PppoeState::PadrSent: {
      const bool padi = service->PPPOEState == PppoeState::PadiSent;
      DebugTrace(0, padi ? "PPPOE Debug Message:Timing State PADI\n" : "PPPOE Debug Message:Timing State PADR\n");
      if (config->RetryCount < kMaxDiscoveryResends) {
        DebugTrace(0, padi ? "PPPOE Debug Message:sending PADI\n" : "PPPOE Debug Message:sending PADR\n");
        ++config->RetryCount;
        if (padi)
          PPPOE_Send_PADI(service, config);
        else
          PPPOE_Send_PADR(service, config);
      } else {
        DebugTrace(
            0, padi ? "PPPOE Debug Message:PADI retries exceeded\n" : "PPPOE Debug Message:PADR retries exceeded\n");
        service->PPPOEFailure = PppoeFailure::Discovery;
        PPPOETerminate(service);
      }
      break;
    }
    case PppoeState::Session: {
      PppEnvironment *env = service->Ppp;
      PPP_Resend_Tick(env);
      const ppp::State lcp = env->Lcp->LCPCurrentState;
      const ppp::State ipcp = env->Ipcp->IPCPCurrentState;
      auto down = [](ppp::State s) {
        return s == ppp::State::Starting || s == ppp::State::Closed || s == ppp::State::Stopped;
      };
      if (down(lcp)) service->PPPOEFailure = PppoeFailure::Lcp;
      if (down(ipcp)) service->PPPOEFailure = PppoeFailure::Ipcp;
      break;
    }
    default:
      DebugTrace(0, "PPPOE Debug Message:strange state %d\n", static_cast<UINT32>(service->PPPOEState));
      break;
  }
}

}  // namespace

void TraceFrame(const CHAR8 *direction, const UINT8 *frame, UINTN size) {
  const FrameHeader *header = Header(frame);
  const UINT16 length = PayloadLength(frame);
  DebugTrace(0, "%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", direction,
             ReadBigEndian16(header->EtherType), header->VersionType, header->Code, ReadBigEndian16(header->SessionId),
             length);
  UINTN available = size > kFrameHeaderSize ? size - kFrameHeaderSize : 0;
  if (available > length) available = length;
  const UINT8 *payload = frame + kFrameHeaderSize;
  if (ReadBigEndian16(header->EtherType) == static_cast<UINT16>(EtherType::Session) && available >= 2) {
    const UINT16 protocol = ReadBigEndian16(payload);
    if (protocol == kPapProtocol || protocol == kChapProtocol) return;
  }
  const UINTN shown = available < kDumpBytes ? available : kDumpBytes;
  CHAR8 line[24 + 3 * kDumpBytes + 2] = "data(first 30 bytes)= ";
  UINTN used = sizeof "data(first 30 bytes)= " - 1;
  for (UINTN i = 0; i < shown; ++i) used += AsciiSPrint(line + used, sizeof line - used, "%02x ", payload[i]) - 1;
  DebugTrace(0, "%a\n", line);
}

EFI_STATUS EFIAPI PppoeDeviceHandleImpl(KelmPppoeProtocol *, UINTN *count, EFI_HANDLE **buffer) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &gEfiManagedNetworkServiceBindingProtocolGuid, nullptr, count, buffer);
  if (EFI_ERROR(status)) DebugTrace(0, "Error: Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS ConfigureMnp(PppoeService *service, EtherType type) {
  EFI_MANAGED_NETWORK_CONFIG_DATA &data = service->MnpConfigData;
  data = {};
  data.ProtocolTypeFilter = static_cast<UINT16>(type);
  data.EnableUnicastReceive = TRUE;
  data.EnableBroadcastReceive = TRUE;
  data.FlushQueuesOnReset = TRUE;
  return service->Mnp->Configure(service->Mnp, &data);
}

namespace {

EFI_STATUS Fail(const CHAR8 *format, EFI_STATUS status) {
  DebugTrace(0, format, status);
  return status;
}

EFI_STATUS OpenChild(EFI_HANDLE nic, const EFI_GUID &binding, const EFI_GUID &protocol, EFI_HANDLE agent,
                     EFI_SERVICE_BINDING_PROTOCOL **bindingOut, EFI_HANDLE *child, void **instance,
                     const CHAR8 *locateFail, const CHAR8 *createFail, const CHAR8 *openFail) {
  EFI_STATUS status = gBS->HandleProtocol(nic, &binding, reinterpret_cast<void **>(bindingOut));
  if (EFI_ERROR(status)) return Fail(locateFail, status);
  status = (*bindingOut)->CreateChild(*bindingOut, child);
  if (EFI_ERROR(status)) return Fail(createFail, status);
  status = gBS->OpenProtocol(*child, &protocol, instance, agent, *child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return Fail(openFail, status);
  return EFI_SUCCESS;
}

EFI_STATUS BuildService(KelmPppoeProtocol *This, EFI_HANDLE nic, PppoeService **out, PppoeConfig *config) {
  DebugTrace(0, "PPPOE Environment Init\n");
  auto *service = static_cast<PppoeService *>(AllocateZeroPool(sizeof(PppoeService)));
  if (service == nullptr) return EFI_OUT_OF_RESOURCES;
  *service = PppoeService{};
  *out = service;
  service->ImageHandle = This->ImageHandle;
  service->Config = config;

  DebugTrace(0, "Create Mnp Child Handle\n");
  EFI_STATUS status = OpenChild(nic, gEfiManagedNetworkServiceBindingProtocolGuid, gEfiManagedNetworkProtocolGuid,
                                service->ImageHandle, &service->MnpServiceBinding, &service->MnpChildHandle,
                                reinterpret_cast<void **>(&service->Mnp), "Locate Mnp Service Binding Fail = %r\n",
                                "Create Mnp Child Fail= %r\n", "Open Mnp Protocol Fail= %r\n");
  if (EFI_ERROR(status)) return status;
  status = OpenChild(nic, gEfiIp4ServiceBindingProtocolGuid, gEfiIp4ProtocolGuid, service->ImageHandle,
                     &service->Ip4ServiceBinding, &service->Ip4ChildHandle, &service->Ip4,
                     "Locate Ip Service Binding Protocol Fail= %r\n", "Create Ip Child Handle Fail = %r\n",
                     "Open Ip Protocol Fail= %r\n");
  if (EFI_ERROR(status)) return status;

  DebugTrace(0, "Include Mnp Configuration Table\n");
  status = ConfigureMnp(service, EtherType::Discovery);
  if (EFI_ERROR(status)) return Fail("Include Mnp Configuration Table Fail = %r\n", status);
  status = service->Mnp->GetModeData(service->Mnp, nullptr, &service->SnpMode);
  if (EFI_ERROR(status)) return Fail("Get Underlayer Mode(SnpMode) Fail = %r\n", status);

  DebugTrace(0, "Init PPPOE Configuratrion Table\n");
  config->ServiceName = static_cast<CHAR8 *>(AllocateCopyPool(sizeof kServiceName, kServiceName));
  if (config->ServiceName == nullptr) return Fail("EFI OUT OF RESOURCES\n", EFI_OUT_OF_RESOURCES);
  config->ServiceNameLength = sizeof kServiceName;
  config->Mru = ppp::kDefaultMru;
  config->LcpRequestLength = ppp::kLcpRequestLength;
  auto countUpToNul = [](const CHAR8 *text) {
    UINT8 length = 0;
    while (length < kLoginFieldSize - 1 && text[length] != '\0') ++length;
    return length;
  };
  config->LoginNameLength = countUpToNul(config->Login_Name);
  config->LoginPasswordLength = countUpToNul(config->Login_Password);

  DebugTrace(0, "Init PPPOE Address\n");
  service->SessionInfo = static_cast<PppoeSessionInfo *>(AllocateZeroPool(sizeof(PppoeSessionInfo)));
  service->Ppp = static_cast<PppEnvironment *>(AllocateZeroPool(sizeof(PppEnvironment)));
  if (service->SessionInfo == nullptr || service->Ppp == nullptr)
    return Fail("EFI OUT OF RESOURCES\n", EFI_OUT_OF_RESOURCES);
  *service->SessionInfo = PppoeSessionInfo{};
  *service->Ppp = PppEnvironment{};
  CopyMem(service->SessionInfo->ClientAddress.Addr, service->SnpMode.CurrentAddress.Addr, kMacSize);
  service->Ppp->Service = service;
  service->Ppp->SessionInfo = service->SessionInfo;
  DebugTrace(0, "End init environment\n");
  return EFI_SUCCESS;
}

}  // namespace

namespace {

void CloseChild(EFI_SERVICE_BINDING_PROTOCOL *binding, EFI_HANDLE child, const EFI_GUID &protocol, EFI_HANDLE agent) {
  if (binding == nullptr || child == nullptr) return;
  gBS->CloseProtocol(child, const_cast<EFI_GUID *>(&protocol), agent, child);
  binding->DestroyChild(binding, child);
}

}  // namespace

void ReleaseService(PppoeService *service) {
  if (service == nullptr) return;
  CloseChild(service->MnpServiceBinding, service->MnpChildHandle, gEfiManagedNetworkProtocolGuid, service->ImageHandle);
  CloseChild(service->Ip4ServiceBinding, service->Ip4ChildHandle, gEfiIp4ProtocolGuid, service->ImageHandle);
  if (service->Config != nullptr) {
    FreePoolAndNull(service->Config->ServiceName);
    service->Config->ServiceNameLength = 0;
  }
  PPP_Environment_Free(service->Ppp);
  FreePoolAndNull(service->Ppp);
  FreePoolAndNull(service->SessionInfo);
  FreePool(service);
}

EFI_STATUS EFIAPI PppoeInitImpl(KelmPppoeProtocol *This, EFI_HANDLE nic, PppoeService **out, PppoeConfig *config) {
  DebugTrace(0, "PPPOE Start\n");
  if (nic == nullptr) return EFI_ABORTED;
  EFI_STATUS status = BuildService(This, nic, out, config);
  if (EFI_ERROR(status)) return Fail("PPPOE Environment Init Fail = %r\n", status);
  PppoeService *service = *out;
  status = PPP_Environment_Init(This, service, config);
  if (EFI_ERROR(status)) return Fail("PPP Environment Init Fail = %r\n", status);

  DebugTrace(0, "Init Event Start\n");
  status =
      gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOETimerCallback, service, &service->TimerEvent);
  if (EFI_ERROR(status)) {
    DebugTrace(0, "CreateEvent() = %r\n", status);
    return Fail("Init create Callback event = %r\n", status);
  }
  status = gBS->SetTimer(service->TimerEvent, TimerPeriodic, kTimerPeriod);
  if (EFI_ERROR(status)) {
    DebugTrace(0, "Set Timer Error, %r\n", status);
    return Fail("Init create Callback event = %r\n", status);
  }
  DebugTrace(0, "PPPOE Environment Success\n");
  return EFI_SUCCESS;
}

namespace {

EFI_STATUS ArmReceive(PppoeService *service) {
  DebugTrace(0, "PPPOE Pre Receive\n");
  if (service->RxRecord != nullptr) return Fail("EFI ALREADY STARTED\n", EFI_ALREADY_STARTED);
  auto *record = static_cast<PppoeRxRecord *>(AllocateZeroPool(sizeof(PppoeRxRecord)));
  if (record == nullptr) return Fail("EFI OUT OF RESOURCES\n", EFI_OUT_OF_RESOURCES);
  *record = PppoeRxRecord{};
  record->Handler = Receive_PPPOE_Frame;
  record->Service = service;
  record->Token.Status = EFI_NOT_READY;
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOEFrameReceivedCallback, record, &record->Token.Event);
  if (EFI_ERROR(status)) {
    FreePool(record);
    return status;
  }
  service->RxRecord = record;
  record->Token.Packet.RxData = nullptr;
  status = service->Mnp->Receive(service->Mnp, &record->Token);
  if (EFI_ERROR(status)) {
    service->RxRecord = nullptr;
    gBS->CloseEvent(record->Token.Event);
    FreePool(record);
  }
  return status;
}

}  // namespace

EFI_STATUS EFIAPI PppoeDiscoveryImpl(KelmPppoeProtocol *, PppoeService *service) {
  DebugTrace(0, "PPPOE Discovery Phase\n");
  service->PPPOEState = PppoeState::PadiSent;
  service->Config->RetryCount = 0;
  PPPOE_Send_PADI(service, service->Config);
  const EFI_STATUS armed = ArmReceive(service);
  for (UINTN poll = 0; poll < kDiscoveryPolls; ++poll) {
    if (service->PPPOEState == PppoeState::Session) return armed;
    if (service->PPPOEFailure == PppoeFailure::Discovery) break;
    gBS->Stall(1000);
  }
  DebugTrace(0, "Discovery fail\n");
  if (service->PPPOEState != PppoeState::Idle) PPPOETerminate(service);
  return EFI_UNSUPPORTED;
}

void PPPOE_Send_PADI(PppoeService *service, PppoeConfig *config) {
  DebugTrace(0, "PPPOE PADI\n");
  UINT8 *frame = NewDiscoveryFrame(service, kBroadcast, Code::Padi);
  if (frame == nullptr) {
    DebugTrace(0, "EFI OUT OF RESOURCES\n");
    return;
  }
  PPPOEAddTag(frame, static_cast<UINT16>(TagType::ServiceName), config->ServiceName,
              static_cast<UINT16>(config->ServiceNameLength));
  AddHostUniq(frame, service);
  PPPOE_Send_Frame(service, frame);
}

void PPPOE_Send_PADR(PppoeService *service, PppoeConfig *config) {
  DebugTrace(0, "PPPOE PADR\n");
  UINT8 *frame = NewDiscoveryFrame(service, service->SessionInfo->ServerAddress.Addr, Code::Padr);
  if (frame == nullptr) {
    DebugTrace(0, "EFI_OUT_OF_RESOURCES\n");
    return;
  }
  if (config->ServiceNameLength != 0)
    PPPOEAddTag(frame, static_cast<UINT16>(TagType::ServiceName), config->ServiceName,
                static_cast<UINT16>(config->ServiceNameLength));
  AddHostUniq(frame, service);
  if (config->ACCookieLength != 0)
    PPPOEAddTag(frame, static_cast<UINT16>(TagType::AcCookie), config->ACCookie,
                static_cast<UINT16>(config->ACCookieLength));
  PPPOE_Send_Frame(service, frame);
}

void PPPOE_Send_PADT(PppoeService *service, PppoeConfig *) {
  DebugTrace(0, "PPPOE PADT\n");
  UINT8 *frame = NewDiscoveryFrame(service, service->SessionInfo->ServerAddress.Addr, Code::Padt);
  if (frame == nullptr) {
    DebugTrace(0, "EFI_OUT_OF_RESOURCES\n");
    return;
  }
  CopyMem(Header(frame)->SessionId, service->SessionInfo->SessionId, 2);
  PPPOE_Send_Frame(service, frame);
}

EFI_STATUS PPPOE_Send_Frame(PppoeService *service, UINT8 *frame) {
  const UINTN length = FrameLength(frame);
  TraceFrame("PPPOE_Send_Frame", frame, length);
  auto *pending = static_cast<PendingTransmit *>(AllocateZeroPool(sizeof(PendingTransmit)));
  if (pending == nullptr) {
    DebugTrace(0, "EFI OUT OF RESOURCES1\n");
    FreePool(frame);
    return EFI_OUT_OF_RESOURCES;
  }
  *pending = PendingTransmit{};
  pending->Frame = frame;
  EFI_STATUS status =
      gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOESendFrameComplete, pending, &pending->Token.Event);
  if (EFI_ERROR(status)) {
    DebugTrace(0, "Create Event Fail\n");
    pending->Token.Event = nullptr;
    FreeTransmit(pending);
    return status;
  }
  EFI_MANAGED_NETWORK_TRANSMIT_DATA &data = pending->Data;
  data.HeaderLength = static_cast<UINT16>(service->SnpMode.MediaHeaderSize);
  data.DataLength = static_cast<UINT32>(length - data.HeaderLength);
  data.FragmentCount = 1;
  data.FragmentTable[0].FragmentLength = static_cast<UINT32>(length);
  data.FragmentTable[0].FragmentBuffer = frame;
  pending->Token.Status = EFI_NOT_READY;
  pending->Token.Packet.TxData = &data;
  status = service->Mnp->Transmit(service->Mnp, &pending->Token);
  if (EFI_ERROR(status)) {
    DebugTrace(0, "Mnp Transmit Fail\n");
    FreeTransmit(pending);
  }
  return status;
}

namespace {

void Receive_PPPOE_Frame(EFI_STATUS, PppoeService *service) {
  DebugTrace(0, "PPPOE Input Frame\n");
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN *token = service->RxToken;
  EFI_MANAGED_NETWORK_RECEIVE_DATA *data = token->Packet.RxData;
  const auto *pppoeHeader = static_cast<const UINT8 *>(data->PacketData);
  if (data->DataLength < kPppoeHeaderSize) {
    DebugTrace(0, "Receive Discovery Packet Size Error\n");
  } else if (ReadBigEndian16(pppoeHeader + 4) > data->DataLength - kPppoeHeaderSize) {
    DebugTrace(0, "Wrong Length: %d\n", ReadBigEndian16(pppoeHeader + 4));
  } else {
    const UINTN size = kFrameHeaderSize + ReadBigEndian16(pppoeHeader + 4);
    auto *frame = static_cast<UINT8 *>(AllocatePool(size));
    if (frame != nullptr) {
      FrameHeader *header = Header(frame);
      CopyMem(header->Destination, data->DestinationAddress, kMacSize);
      CopyMem(header->Source, data->SourceAddress, kMacSize);
      WriteBigEndian16(header->EtherType, data->ProtocolType);
      CopyMem(&header->VersionType, pppoeHeader, size - kEthernetHeaderSize);
      TraceFrame("Receive_PPPOE_Frame", frame, size);
      if (data->ProtocolType == static_cast<UINT16>(EtherType::Discovery)) {
        service->DiscoveryFrame = frame;
        PPPOEReceiveDiscovery(service, static_cast<UINT32>(size));
        service->DiscoveryFrame = nullptr;
      } else {
        PPPOEReceiveSession(service, frame, static_cast<UINT32>(size));
      }
      FreePool(frame);
    }
  }
  gBS->SignalEvent(data->RecycleEvent);
  token->Packet.RxData = nullptr;
  token->Status = EFI_NOT_READY;
  service->Mnp->Receive(service->Mnp, token);
}

// Tags of a PADO or PADS, gathered in one walk.
struct OfferTags {
  bool HaveHostUniq = false;
  UINT32 HostUniq = 0;
  bool BadHostUniq = false;
  bool ServiceNameMatched = false;
  bool HaveServiceName = false;
  TagCursor ServiceName;
  TagCursor AcName;
  TagCursor AcCookie;
  const CHAR8 *Error = nullptr;
};

bool ServiceNameMatches(const PppoeConfig *config, const TagCursor &tag) {
  return tag.Length == config->ServiceNameLength &&
         (tag.Length == 0 || CompareMem(tag.Value, config->ServiceName, tag.Length) == 0);
}

OfferTags GatherTags(const UINT8 *frame, const PppoeConfig *config) {
  OfferTags tags;
  TagCursor cursor;
  for (EFI_STATUS s = PPPOEFirstTag(frame, &cursor); !EFI_ERROR(s); s = PPPOENextTag(frame, &cursor)) {
    switch (static_cast<TagType>(cursor.Type)) {
      case TagType::ServiceName:
        if (tags.HaveServiceName) DebugTrace(0, "more than one service name received\n");
        tags.HaveServiceName = true;
        tags.ServiceName = cursor;
        if (ServiceNameMatches(config, cursor)) tags.ServiceNameMatched = true;
        break;
      case TagType::AcName:
        tags.AcName = cursor;
        break;
      case TagType::AcCookie:
        tags.AcCookie = cursor;
        break;
      case TagType::HostUniq:
        if (cursor.Length != sizeof tags.HostUniq) {
          DebugTrace(0, "Host-Uniq tag has wrong length: %x\n", cursor.Length);
          tags.BadHostUniq = true;
          return tags;
        }
        tags.HaveHostUniq = true;
        CopyMem(&tags.HostUniq, cursor.Value, sizeof tags.HostUniq);
        break;
      case TagType::ServiceNameError:
        tags.Error = "Service-Name-Error";
        break;
      case TagType::AcSystemError:
        tags.Error = "AC-System-Error";
        break;
      case TagType::GenericError:
        tags.Error = "Generic-Error";
        break;
      default:
        break;
    }
  }
  return tags;
}

// Records a value of the first accepted offer, or checks a later one
// against it; false when it differs.
bool RecordOrMatch(UINT8 *&stored, UINT32 &storedLength, const TagCursor &tag) {
  if (storedLength != 0) return tag.Length == storedLength && CompareMem(stored, tag.Value, storedLength) == 0;
  if (tag.Value != nullptr && tag.Length != 0) {
    stored = static_cast<UINT8 *>(AllocateCopyPool(tag.Length, tag.Value));
    if (stored != nullptr) storedLength = tag.Length;
  }
  return true;
}

void PPPOEReceivePADO(PppoeService *service) {
  DebugTrace(0, "PPPOE Receive PADO\n");
  PppoeConfig *config = service->Config;
  const UINT8 *frame = service->DiscoveryFrame;
  const OfferTags tags = GatherTags(frame, config);
  if (tags.BadHostUniq) return;
  if (!tags.HaveHostUniq) return (void)DebugTrace(0, "HaveHostUniq = 0\n");
  if (tags.AcName.Value == nullptr) return (void)DebugTrace(0, "ACName == NULL\n");
  if (tags.Error != nullptr) return (void)DebugTrace(0, "ERROR Type\n");
  if (tags.HostUniq != service->PPPOEHostUniq)
    return (void)DebugTrace(0, "HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", tags.HostUniq,
                            service->PPPOEHostUniq);
  if (!tags.ServiceNameMatched) return (void)DebugTrace(0, "CheckPassFlag = %x\n", 0);
  if (!RecordOrMatch(config->ACName, config->ACNameLength, tags.AcName)) {
    CHAR8 stored[kTagTextSize], received[kTagTextSize];
    DebugTrace(0, "ConfigData->ACName is %a\n", TagText(config->ACName, config->ACNameLength, stored));
    DebugTrace(0, "Received ACName is %a\n", TagText(tags.AcName.Value, tags.AcName.Length, received));
    return (void)DebugTrace(0, "AC Name different with earlier record\n");
  }
  if (!RecordOrMatch(config->ACCookie, config->ACCookieLength, tags.AcCookie))
    return (void)DebugTrace(0, "AC Cookie different with earlier record\n");
  CopyMem(service->SessionInfo->ServerAddress.Addr, Header(frame)->Source, kMacSize);
  service->PPPOEState = PppoeState::PadrSent;
  config->RetryCount = 0;
  PPPOE_Send_PADR(service, config);
}

void PPPOEReceivePADS(PppoeService *service) {
  DebugTrace(0, "PPPOE Receive PADS\n");
  PppoeConfig *config = service->Config;
  const UINT8 *frame = service->DiscoveryFrame;
  const OfferTags tags = GatherTags(frame, config);
  if (tags.BadHostUniq || !tags.HaveHostUniq || !tags.HaveServiceName) return;
  const bool sessionGiven = ReadBigEndian16(Header(frame)->SessionId) != 0;
  if (tags.Error != nullptr && sessionGiven) return;
  if (tags.HostUniq != service->PPPOEHostUniq) return (void)DebugTrace(0, "wrong Host-Uniq: 0x%x\n", tags.HostUniq);
  if (tags.Error != nullptr) return (void)DebugTrace(0, "ErrorType: %a\n", tags.Error);
  CHAR8 text[kTagTextSize];
  DebugTrace(0, "ServiceName = %a\n", TagText(tags.ServiceName.Value, tags.ServiceName.Length, text));
  if (config->ServiceName != nullptr && !ServiceNameMatches(config, tags.ServiceName)) {
    PPPOE_Send_PADT(service, config);
    service->PPPOEFailure = PppoeFailure::Discovery;
    PPPOETerminate(service);
    return;
  }
  CopyMem(service->SessionInfo->SessionId, Header(frame)->SessionId, 2);
  service->PPPOEState = PppoeState::Session;
  PppEnvironment *env = service->Ppp;
  env->SessionUp = 1;
  env->Phase = ppp::Phase::Lcp;
  env->Lcp->LCPCurrentState = ppp::State::ReqSent;
  const EFI_STATUS status = ConfigureMnp(service, EtherType::Session);
  if (EFI_ERROR(status)) DebugTrace(0, "Mnp Configuration Data Fail = %r\n", status);
}

}  // namespace

void PPPOEReceiveDiscovery(PppoeService *service, UINT32 size) {
  DebugTrace(0, "Receive Discovery Session\n");
  const UINT8 *frame = service->DiscoveryFrame;
  if (size < kFrameHeaderSize) return (void)DebugTrace(0, "Receive Discovery Packet Size Error\n");
  if (EFI_ERROR(PPPOECheckPacket(frame, size))) return (void)DebugTrace(0, "Packet is Invalid\n");
  if (!PPPOECheckTags(frame)) return (void)DebugTrace(0, "Tags is Invalid\n");
  const FrameHeader *header = Header(frame);
  const bool broadcast = SameMac(header->Destination, kBroadcast);
  const UINT16 sessionId = ReadBigEndian16(header->SessionId);
  const bool fromServer = SameMac(header->Source, service->SessionInfo->ServerAddress.Addr);
  auto stateIs = [&](PppoeState state) {
    if (service->PPPOEState == state) return true;
    DebugTrace(0, "State Error: %d\n", static_cast<UINT32>(service->PPPOEState));
    return false;
  };
  switch (static_cast<Code>(header->Code)) {
    case Code::Pado:
      if (sessionId != 0) return (void)DebugTrace(0, "PADO with nonzero session id\n");
      if (broadcast) return (void)DebugTrace(0, "PADO Destion is broadcast address\n");
      if (stateIs(PppoeState::PadiSent)) PPPOEReceivePADO(service);
      break;
    case Code::Pads:
      if (broadcast) return (void)DebugTrace(0, "PADO Destion is broadcast address\n");
      if (!fromServer) return (void)DebugTrace(0, "Packet not from expected server\n");
      if (stateIs(PppoeState::PadrSent)) PPPOEReceivePADS(service);
      break;
    case Code::Padt:
      if (broadcast) return (void)DebugTrace(0, "PADT Destion is broadcast address\n");
      if (sessionId == 0) return (void)DebugTrace(0, "PADT with 0 session id\n");
      if (!fromServer) return (void)DebugTrace(0, "Packet not from expected server\n");
      if (!stateIs(PppoeState::Session)) return;
      DebugTrace(0, "PPPOEReceivePADT");
      if (CompareMem(header->SessionId, service->SessionInfo->SessionId, 2) == 0) {
        service->PPPOEState = PppoeState::PadtReceived;
        service->PPPOEFailure = PppoeFailure::Discovery;
      }
      break;
    default:
      DebugTrace(0, "PPPOE Debug Message: unkown packet code 0x%x\n", header->Code);
      break;
  }
}

void PPPOETerminate(PppoeService *service) {
  DebugTrace(0, "PPPOETerminate\n");
  if (service->PPPOEState == PppoeState::Idle) return (void)DebugTrace(0, "PPPOE Current State is IDLE\n");
  if (service->PPPOEState == PppoeState::Session) PPPOE_Send_PADT(service, service->Config);
  service->PPPOEState = PppoeState::Idle;
  DebugTrace(0, "PPPOEState set to IDLE\n");
  PppoeConfig *config = service->Config;
  if (config->ACNameLength != 0) FreePoolAndNull(config->ACName);
  if (config->ServiceNameLength != 0) FreePoolAndNull(config->ServiceName);
  if (config->ACCookieLength != 0) FreePoolAndNull(config->ACCookie);
  config->ACNameLength = config->ServiceNameLength = config->ACCookieLength = 0;
}
