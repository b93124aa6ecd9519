// The session stage: PPP through its phases until the link has an address
// and a DNS server, the session-data record for the platform's network
// driver, session frames for the engine, and the end of the connection.
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace pppoe;
using ppp::State;

KelmPppoeProtocol gKelmPppoeProtocol = {
    nullptr, nullptr, PppoeDeviceHandleImpl, PppoeInitImpl, PppoeDiscoveryImpl, PppoeSessionImpl, PppoeStopImpl,
};

namespace {

// Each phase may take this long (1 ms polls): the engine's own resends of
// an unanswered request fit well inside.
constexpr UINTN kPhasePolls = 10'000;
constexpr UINT8 kSendRequest = 1;
constexpr UINT8 kSendNext = 0;

enum class Wait { Done, Failed };

// Polls until done() or failed(); the notifies that change the fields run
// while the stall lets time pass. Running out of time counts as failed.
template <typename Done, typename Failed>
Wait WaitFor(Done done, Failed failed) {
  for (UINTN poll = 0; poll < kPhasePolls; ++poll) {
    if (done()) return Wait::Done;
    if (failed()) return Wait::Failed;
    gBS->Stall(1000);
  }
  return Wait::Failed;
}

EFI_STATUS Fail(PppoeService *service, PppoeFailure failure, const CHAR8 *text, EFI_STATUS status) {
  PPP_Wipe_Secrets(service->Ppp);
  if (failure != PppoeFailure::None) service->PPPOEFailure = failure;
  DebugTrace(0, text);
  return status;
}

KelmPppoeData *InstalledData() {
  KelmPppoeData *data = nullptr;
  if (EFI_ERROR(gBS->LocateProtocol(&gKelmPppoeDataGuid, nullptr, reinterpret_cast<void **>(&data)))) return nullptr;
  return data;
}

}  // namespace

EFI_STATUS EFIAPI PppoeSessionImpl(KelmPppoeProtocol *, PppoeService *service, UINT8 *address, UINT8 *dns) {
  DebugTrace(0, "PPPOE Session Phase start\n");
  if (service->PPPOEState != PppoeState::Session) return EFI_NOT_READY;
  PppEnvironment *env = service->Ppp;
  ppp::LcpService *lcp = env->Lcp;
  ppp::IpcpService *ipcp = env->Ipcp;

  DebugTrace(0, "!!PPP LCP Configure Request!!\n");
  lcp->RequestProtocol = static_cast<UINT16>(ppp::Protocol::Lcp);
  Check_PPP_Output(env, kSendRequest);
  if (WaitFor([&] { return lcp->LCPCurrentState == State::Opened; },
              [&] { return service->PPPOEFailure == PppoeFailure::Lcp; }) == Wait::Failed)
    return Fail(service, PppoeFailure::Lcp, "LCP_FAIL\n", EFI_UNSUPPORTED);

  if (gPppAuthType == ppp::AuthType::Chap) {
    DebugTrace(0, "!!PPP CHAP Configure Request!!\n");
    env->Phase = ppp::Phase::Chap;
    // The peer's IPCP request may follow its Success so closely that the
    // state has gone on from Ack-Rcvd to Opened before this poll sees it.
    if (WaitFor([&] { return ipcp->IPCPCurrentState == State::AckRcvd || ipcp->IPCPCurrentState == State::Opened; },
                [&] { return env->Chap->ChapState == ppp::ChapStatus::Refused; }) == Wait::Failed)
      return Fail(service, PppoeFailure::Chap, "CHAP_FAIL\n", EFI_INVALID_PARAMETER);
    env->Phase = ppp::Phase::Ipcp;
    if (WaitFor([&] { return ipcp->IPCPCurrentState == State::Opened; }, [] { return false; }) == Wait::Failed)
      return Fail(service, PppoeFailure::Ipcp, "IPCP_FAIL\n", EFI_UNSUPPORTED);
    ipcp->IPCPCurrentState = State::AckSent;
  } else if (gPppAuthType == ppp::AuthType::Pap) {
    DebugTrace(0, "!!PPP PAP Configure Request!!\n");
    env->Phase = ppp::Phase::Pap;
    Check_PPP_Output(env, kSendNext);
    // Authenticated once the Ack moved IPCP on; whether the peer's IPCP
    // request came yet does not matter to the request sent next.
    if (WaitFor([&] { return ipcp->IPCPCurrentState != State::Initial; },
                [&] { return env->Pap->PapState == ppp::PapStatus::Refused; }) == Wait::Failed)
      return Fail(service, PppoeFailure::Pap, "PAP_FAIL\n", EFI_INVALID_PARAMETER);
  } else {
    ipcp->IPCPCurrentState = State::ReqSent;
  }

  // Authentication is over, or was never asked for: the secret is done with.
  PPP_Wipe_Secrets(env);
  DebugTrace(0, "!!PPP IPCP Configure Request!!\n");
  lcp->RequestProtocol = static_cast<UINT16>(ppp::Protocol::Ipcp);
  env->Phase = ppp::Phase::Ipcp;
  Check_PPP_Output(env, kSendNext);
  if (WaitFor([&] { return ipcp->IPCPCurrentState == State::Opened; },
              [&] { return service->PPPOEFailure == PppoeFailure::Ipcp; }) == Wait::Failed)
    return Fail(service, PppoeFailure::Ipcp, "IPCP_FAIL\n", EFI_UNSUPPORTED);

  CopyMem(address, ipcp->IpAddress, 4);
  CopyMem(dns, ipcp->PrimaryDns, 4);
  DebugTrace(0, "!!PPP Connect IpConfig!!\n");
  const EFI_STATUS status = Init_MnpConfig(service);
  if (EFI_ERROR(status)) DebugTrace(0, "Init_MnpConfig = %r\n", status);
  return status;
}

EFI_STATUS Init_MnpConfig(PppoeService *service) {
  KelmPppoeData *data = nullptr;
  EFI_STATUS status = gBS->LocateProtocol(&gKelmPppoeDataGuid, nullptr, reinterpret_cast<void **>(&data));
  if (status == EFI_NOT_FOUND) {
    data = static_cast<KelmPppoeData *>(AllocateZeroPool(sizeof(KelmPppoeData)));
    if (data == nullptr) return EFI_OUT_OF_RESOURCES;
    EFI_HANDLE handle = service->ImageHandle;
    status = gBS->InstallProtocolInterface(&handle, &gKelmPppoeDataGuid, EFI_NATIVE_INTERFACE, data);
    DebugTrace(0, "KelmPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) {
      FreePool(data);
      return status;
    }
  } else if (EFI_ERROR(status)) {
    DebugTrace(0, "KelmPppoeData LocateProtocol fail Status=%r\n", status);
    return status;
  }
  const PppoeSessionInfo *info = service->SessionInfo;
  data->Active = 1;
  data->EtherType = static_cast<UINT16>(EtherType::Session);
  data->VerType = kVersionType;
  data->Code = static_cast<UINT8>(Code::Session);
  CopyMem(data->SessionId, info->SessionId, 2);
  data->PppProtocol = kPppProtocolIpv4;
  CopyMem(data->ClientAddress, info->ClientAddress.Addr, kMacSize);
  CopyMem(data->ServerAddress, info->ServerAddress.Addr, kMacSize);
  const UINT8 *c = data->ClientAddress;
  const UINT8 *s = data->ServerAddress;
  DebugTrace(0, "IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", c[0], c[1], c[2], c[3], c[4], c[5]);
  DebugTrace(0, "IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", s[0], s[1], s[2], s[3], s[4], s[5]);
  return EFI_SUCCESS;
}

void PPPOEReceiveSession(PppoeService *service, const UINT8 *frame, UINT32 size) {
  PppEnvironment *env = service->Ppp;
  env->Service = service;
  env->SessionInfo = service->SessionInfo;
  DebugTrace(0, "Receive Session Phase\n");
  const PppoeSessionInfo *info = service->SessionInfo;
  if (size < kFrameHeaderSize) return (void)DebugTrace(0, "Receive Discovery Packet Size Error\n");
  if (EFI_ERROR(PPPOECheckPacket(frame, size))) return (void)DebugTrace(0, "Packet is Invalid\n");
  const FrameHeader *header = Header(frame);
  if (header->Code != static_cast<UINT8>(Code::Session))
    return (void)DebugTrace(0, "Session stage packet with non-0 code\n");
  if (CompareMem(header->SessionId, info->SessionId, 2) != 0) return (void)DebugTrace(0, "Session id is no match\n");
  if (CompareMem(header->Source, info->ServerAddress.Addr, kMacSize) != 0)
    return (void)DebugTrace(0, "Packet not from expected server\n");
  if (CompareMem(header->Destination, info->ClientAddress.Addr, kMacSize) != 0)
    return (void)DebugTrace(0, "Packet is not directly for us\n");
  ++service->SessionFrameCount;
  PPP_Interpret(env, frame, size);
}

EFI_STATUS EFIAPI PppoeStopImpl(KelmPppoeProtocol *, PppoeService *service) {
  DebugTrace(0, "PPPOE_Stop start\n");
  if (KelmPppoeData *data = InstalledData()) data->Active = 0;
  const EFI_STATUS status = ConfigureMnp(service, EtherType::Discovery);
  if (EFI_ERROR(status)) {
    DebugTrace(0, "Change Discovery Mode = %r\n", status);
  } else {
    DebugTrace(0, "PPPOE Stop\n");
    PPPOETerminate(service);
  }
  PPP_Wipe_Secrets(service->Ppp);
  PppoeRxRecord *record = service->RxRecord;
  if (record != nullptr) service->Mnp->Cancel(service->Mnp, &record->Token);
  if (service->TimerEvent != nullptr) {
    gBS->SetTimer(service->TimerEvent, TimerCancel, 0);
    gBS->CloseEvent(service->TimerEvent);
    service->TimerEvent = nullptr;
  }
  if (record != nullptr) {
    gBS->CloseEvent(record->Token.Event);
    FreePool(record);
    service->RxRecord = nullptr;
  }
  ReleaseService(service);
  return status;
}
