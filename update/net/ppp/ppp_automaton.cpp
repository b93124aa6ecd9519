// Dispatch of received PPP packets by protocol, the LCP and IPCP automatons
// that act on them, and the engine's own requests of each phase with their
// retransmission.
#include "engine/core/util/debug.h"
#include "platform/byte_reader.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace ppp;

namespace {

constexpr UINT16 ToU16(Protocol protocol) { return static_cast<UINT16>(protocol); }
constexpr UINT8 kCompressedIpv4 = 0x21;

void Count(LcpService *lcp) { ++lcp->DiscardCount; }
bool Sent(EFI_STATUS status) { return !EFI_ERROR(status); }

void ArmResend(Resend &resend) { resend = Resend{true, 0, 0}; }

EFI_STATUS ResendLcp(PppEnvironment *env) {
  const EFI_STATUS status = LCP_Send_Config_Req(env, env->Lcp);
  if (Sent(status)) env->LcpResend.Armed = true;
  return status;
}

EFI_STATUS ResendIpcp(PppEnvironment *env) {
  const EFI_STATUS status = NCP_IP_Send_Config_Req(env);
  if (Sent(status)) env->IpcpResend.Armed = true;
  return status;
}

void SetLcp(PppEnvironment *env, State state) {
  env->Lcp->LCPCurrentState = state;
  if (state == State::Opened || state == State::Stopped || state == State::Closed) env->LcpResend.Armed = false;
}

void SetIpcp(PppEnvironment *env, State state) {
  env->Ipcp->IPCPCurrentState = state;
  if (state == State::Opened || state == State::Stopped || state == State::Closed) env->IpcpResend.Armed = false;
}

// ---------------------------------------------------------------- LCP

void LcpCommon(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  switch (static_cast<Code>(p.Code)) {
    case Code::EchoRequest:
      LCP_Send_Echo_Reply(env, lcp, p);
      break;
    case Code::DiscardRequest:
      Count(lcp);
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

void LcpClosingOrStopping(PppEnvironment *env, LcpService *lcp, const ControlPacket &p, State endState, bool stopping) {
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
    case Code::ConfigureAck:
    case Code::ConfigureNak:
    case Code::ConfigureReject:
    case Code::EchoRequest:
      Count(lcp);
      break;
    case Code::TerminateRequest:
      if (Sent(LCP_Send_Terminate_Ack(env, lcp, p)) && stopping) SetLcp(env, State::Starting);
      break;
    case Code::TerminateAck:
    case Code::CodeReject:
      SetLcp(env, endState);
      break;
    default:
      LcpCommon(env, lcp, p);
      break;
  }
}

void LCP_Closing_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Closing State\n");
  LcpClosingOrStopping(env, lcp, p, State::Closed, false);
}

void LCP_Stopping_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Stopping State\n");
  LcpClosingOrStopping(env, lcp, p, State::Stopped, true);
}

void LCP_Req_Sent_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Req Sent State\n");
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (LCP_Configure_Req_Check(env, lcp, p) == EFI_SUCCESS) SetLcp(env, State::AckSent);
      break;
    case Code::ConfigureAck:
      SetLcp(env, State::AckRcvd);
      break;
    case Code::ConfigureNak:
      if (LCP_Configure_Nak_Check(env, lcp, p) == EFI_UNSUPPORTED) ResendLcp(env);
      break;
    case Code::ConfigureReject:
      if (LCP_Configure_Reject_Check(env, lcp, p) == EFI_UNSUPPORTED) ResendLcp(env);
      break;
    case Code::TerminateRequest:
      LCP_Send_Terminate_Ack(env, lcp, p);
      break;
    case Code::TerminateAck:
      break;
    case Code::CodeReject:
      SetLcp(env, State::Stopped);
      break;
    default:
      LcpCommon(env, lcp, p);
      break;
  }
}

void LCP_Ack_Rcvd_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Ack Rcvd State\n");
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (LCP_Configure_Req_Check(env, lcp, p) == EFI_SUCCESS) SetLcp(env, State::Opened);
      break;
    case Code::ConfigureAck:
      ResendLcp(env);
      SetLcp(env, State::ReqSent);
      break;
    case Code::ConfigureNak:
      if (LCP_Configure_Nak_Check(env, lcp, p) != EFI_UNSUPPORTED) {
        ResendLcp(env);
        SetLcp(env, State::ReqSent);
      }
      break;
    case Code::ConfigureReject:
      if (LCP_Configure_Reject_Check(env, lcp, p) != EFI_UNSUPPORTED) {
        ResendLcp(env);
        SetLcp(env, State::ReqSent);
      }
      break;
    case Code::TerminateRequest:
      if (Sent(LCP_Send_Terminate_Ack(env, lcp, p))) SetLcp(env, State::ReqSent);
      break;
    case Code::TerminateAck:
      SetLcp(env, State::ReqSent);
      break;
    case Code::CodeReject:
      SetLcp(env, State::Stopped);
      break;
    default:
      LcpCommon(env, lcp, p);
      break;
  }
}

void LCP_Ack_Sent_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Ack Sent State\n");
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (LCP_Configure_Req_Check(env, lcp, p) == EFI_UNSUPPORTED) SetLcp(env, State::ReqSent);
      break;
    case Code::ConfigureAck:
      DebugTrace(0, "Set LCPCurrentState to OPEND\n");
      SetLcp(env, State::Opened);
      break;
    case Code::ConfigureNak:
      if (LCP_Configure_Nak_Check(env, lcp, p) != EFI_UNSUPPORTED) ResendLcp(env);
      break;
    case Code::ConfigureReject:
      if (LCP_Configure_Reject_Check(env, lcp, p) == EFI_UNSUPPORTED) ResendLcp(env);
      break;
    case Code::TerminateRequest:
      if (Sent(LCP_Send_Terminate_Ack(env, lcp, p))) SetLcp(env, State::ReqSent);
      break;
    case Code::TerminateAck:
      break;
    case Code::CodeReject:
      SetLcp(env, State::Stopped);
      break;
    default:
      LcpCommon(env, lcp, p);
      break;
  }
}

void LCP_Open_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "LCP Open State\n");
  DebugTrace(0, "received LCP code is %d\n", p.Code);
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (Sent(ResendLcp(env))) {
        const EFI_STATUS status = LCP_Configure_Req_Check(env, lcp, p);
        if (status == EFI_UNSUPPORTED)
          SetLcp(env, State::ReqSent);
        else if (status != EFI_OUT_OF_RESOURCES)
          SetLcp(env, State::AckSent);
      }
      break;
    case Code::ConfigureAck:
    case Code::TerminateAck:
      if (Sent(ResendLcp(env))) SetLcp(env, State::ReqSent);
      break;
    case Code::ConfigureNak:
      if (LCP_Configure_Nak_Check(env, lcp, p) == EFI_SUCCESS && Sent(ResendLcp(env))) SetLcp(env, State::ReqSent);
      break;
    case Code::ConfigureReject:
      if (LCP_Configure_Reject_Check(env, lcp, p) == EFI_SUCCESS && Sent(ResendLcp(env))) SetLcp(env, State::ReqSent);
      break;
    case Code::TerminateRequest:
      SetLcp(env, State::Stopping);
      LCP_Send_Terminate_Ack(env, lcp, p);
      break;
    case Code::CodeReject:
      if (Sent(LCP_Send_Terminate_Req(env, lcp))) SetLcp(env, State::Stopping);
      break;
    case Code::EchoReply:
      break;
    default:
      LcpCommon(env, lcp, p);
      break;
  }
}

// ---------------------------------------------------------------- IPCP

void StopIpcpAndLcp(PppEnvironment *env, State state) {
  SetIpcp(env, state);
  SetLcp(env, state);
}

void NCP_IP_Stopping_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
    case Code::ConfigureAck:
    case Code::ConfigureNak:
    case Code::EchoReply:
      Count(lcp);
      break;
    case Code::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(env, p) != EFI_UNSUPPORTED) StopIpcpAndLcp(env, State::Stopped);
      break;
    case Code::TerminateRequest:
      LCP_Send_Terminate_Ack(env, lcp, p);
      StopIpcpAndLcp(env, State::Starting);
      break;
    case Code::TerminateAck:
      StopIpcpAndLcp(env, State::Stopped);
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

// A reject of the DNS options is answered with a request without them; a
// reject of the address gives IPCP up.
bool IpcpRejectStops(PppEnvironment *env, const ControlPacket &p) {
  if (NCP_IP_Configure_Reject_Check(env, p) == EFI_UNSUPPORTED) {
    StopIpcpAndLcp(env, State::Stopped);
    return true;
  }
  return false;
}

void NCP_IP_Req_Sent_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "NCP_IP_Req_Sent_State\n");
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (NCP_Configure_Req_Check(env, p) == EFI_SUCCESS) SetIpcp(env, State::AckSent);
      break;
    case Code::ConfigureAck:
      SetIpcp(env, State::AckRcvd);
      break;
    case Code::ConfigureNak:
      if (NCP_Configure_Nak_Check(env, p) == EFI_SUCCESS) ResendIpcp(env);
      break;
    case Code::ConfigureReject:
      if (!IpcpRejectStops(env, p)) ResendIpcp(env);
      break;
    case Code::TerminateRequest:
      LCP_Send_Terminate_Ack(env, lcp, p);
      break;
    case Code::TerminateAck:
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

void NCP_IP_Ack_Rcvd_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (NCP_Configure_Req_Check(env, p) == EFI_SUCCESS) SetIpcp(env, State::Opened);
      break;
    case Code::ConfigureAck:
      if (Sent(ResendIpcp(env))) SetIpcp(env, State::ReqSent);
      break;
    case Code::ConfigureNak:
      if (NCP_Configure_Nak_Check(env, p) == EFI_SUCCESS && Sent(ResendIpcp(env))) SetIpcp(env, State::ReqSent);
      break;
    case Code::ConfigureReject:
      if (!IpcpRejectStops(env, p)) {
        ResendIpcp(env);
        SetIpcp(env, State::ReqSent);
      }
      break;
    case Code::TerminateRequest:
      LCP_Send_Terminate_Ack(env, lcp, p);
      SetIpcp(env, State::ReqSent);
      break;
    case Code::TerminateAck:
      SetIpcp(env, State::ReqSent);
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

void NCP_IP_Ack_Sent_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  DebugTrace(0, "NCP_IP_Ack_Sent_State\n");
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest:
      if (NCP_Configure_Req_Check(env, p) == EFI_UNSUPPORTED) SetIpcp(env, State::ReqSent);
      break;
    case Code::ConfigureAck:
      DebugTrace(0, "IPCP Current State = OPENED\n");
      SetIpcp(env, State::Opened);
      break;
    case Code::ConfigureNak:
      if (NCP_Configure_Nak_Check(env, p) != EFI_UNSUPPORTED) ResendIpcp(env);
      break;
    case Code::ConfigureReject:
      if (!IpcpRejectStops(env, p)) ResendIpcp(env);
      break;
    case Code::TerminateRequest:
      LCP_Send_Terminate_Ack(env, lcp, p);
      SetIpcp(env, State::ReqSent);
      break;
    case Code::TerminateAck:
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

void NCP_IP_Opened_State(PppEnvironment *env, LcpService *lcp, const ControlPacket &p) {
  switch (static_cast<Code>(p.Code)) {
    case Code::ConfigureRequest: {
      if (ResendIpcp(env) == EFI_OUT_OF_RESOURCES) break;
      const EFI_STATUS status = NCP_Configure_Req_Check(env, p);
      if (status == EFI_OUT_OF_RESOURCES) break;
      SetIpcp(env, status == EFI_UNSUPPORTED ? State::ReqSent : State::AckSent);
      break;
    }
    case Code::ConfigureAck:
    case Code::TerminateAck:
      if (ResendIpcp(env) != EFI_OUT_OF_RESOURCES) SetIpcp(env, State::ReqSent);
      break;
    case Code::ConfigureNak:
      if (NCP_Configure_Nak_Check(env, p) == EFI_OUT_OF_RESOURCES) break;
      if (ResendIpcp(env) == EFI_OUT_OF_RESOURCES) break;
      SetIpcp(env, State::ReqSent);
      break;
    case Code::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(env, p) == EFI_UNSUPPORTED && Sent(LCP_Send_Terminate_Req(env, lcp)))
        SetIpcp(env, State::Stopping);
      else
        ResendIpcp(env);
      break;
    case Code::TerminateRequest:
      SetIpcp(env, State::Stopping);
      LCP_Send_Terminate_Ack(env, lcp, p);
      break;
    default:
      LCP_Send_Code_Reject(env, lcp, p);
      break;
  }
}

using Handler = void (*)(PppEnvironment *, LcpService *, const ControlPacket &);
struct StateRow {
  State RowState;
  Handler Run;
};

constexpr StateRow kLcpTable[] = {
    {State::Starting, nullptr},
    {State::Stopped, nullptr},
    {State::Closed, nullptr},
    {State::Closing, LCP_Closing_State},
    {State::Stopping, LCP_Stopping_State},
    {State::ReqSent, LCP_Req_Sent_State},
    {State::AckRcvd, LCP_Ack_Rcvd_State},
    {State::AckSent, LCP_Ack_Sent_State},
    {State::Opened, LCP_Open_State},
};

constexpr StateRow kIpcpTable[] = {
    {State::Stopping, NCP_IP_Stopping_State}, {State::ReqSent, NCP_IP_Req_Sent_State},
    {State::AckRcvd, NCP_IP_Ack_Rcvd_State},  {State::AckSent, NCP_IP_Ack_Sent_State},
    {State::Opened, NCP_IP_Opened_State},
};

template <size_t N>
Handler Find(const StateRow (&table)[N], State state) {
  for (const StateRow &row : table)
    if (row.RowState == state) return row.Run;
  return nullptr;
}

bool IsConfigureCode(UINT8 code) {
  return code >= static_cast<UINT8>(Code::ConfigureRequest) && code <= static_cast<UINT8>(Code::ConfigureReject);
}

void Remember(LcpService *lcp, const ControlPacket &p) {
  lcp->ReceiveIdentifier = p.Identifier;
  lcp->RxProtocol = p.Protocol;
  lcp->RxLength = p.Length;
}

void PPP_LCP_Interpret(PppEnvironment *env, const ControlPacket &p) {
  LcpService *lcp = env->Lcp;
  DebugTrace(0, "LCPCurrentState = %x\n", static_cast<UINT32>(lcp->LCPCurrentState));
  DebugTrace(0, "PPP_LCP_Interpret\n");
  if (IsConfigureCode(p.Code) && !LCP_Options_Valid(p.Data)) {
    DebugTrace(0, "Malformed LCP options dropped\n");
    Count(lcp);
    return;
  }
  Remember(lcp, p);
  if (Handler run = Find(kLcpTable, lcp->LCPCurrentState)) run(env, lcp, p);
}

void PPP_NCP_IP_Interpret(PppEnvironment *env, const ControlPacket &p) {
  LcpService *lcp = env->Lcp;
  DebugTrace(0, "PPP NCP IP Interpret\n");
  if (IsConfigureCode(p.Code) && !NCP_Options_Valid(p.Data)) {
    DebugTrace(0, "Malformed IPCP options dropped\n");
    Count(lcp);
    return;
  }
  Remember(lcp, p);
  if (Handler run = Find(kIpcpTable, env->Ipcp->IPCPCurrentState)) run(env, lcp, p);
}

}  // namespace

EFI_STATUS PPP_Interpret(PppEnvironment *env, const UINT8 *frame, UINTN size) {
  const UINTN payloadLength = pppoe::PayloadLength(frame);
  if (pppoe::kFrameHeaderSize + payloadLength > size || payloadLength == 0) return EFI_SUCCESS;
  ByteReader in(frame + pppoe::kFrameHeaderSize, payloadLength);
  if (in.Bytes()[0] == kCompressedIpv4) {
    env->CurrentProtocol = ToU16(Protocol::Ipv4);
    return EFI_SUCCESS;
  }
  const UINT16 protocol = in.U16BigEndian();
  const std::span<const UINT8> afterProtocol = in.Rest();
  if (!in.Ok()) return EFI_SUCCESS;
  env->CurrentProtocol = protocol;
  if (protocol == ToU16(Protocol::Ipv4)) return EFI_SUCCESS;
  if (protocol != ToU16(Protocol::Lcp) && protocol != ToU16(Protocol::Ipcp) && protocol != ToU16(Protocol::Pap) &&
      protocol != ToU16(Protocol::Chap)) {
    LCP_Send_Protocol_Reject(env, env->Lcp, protocol, afterProtocol);
    return EFI_SUCCESS;
  }

  ByteReader packetReader(afterProtocol);
  ControlPacket packet;
  packet.Protocol = protocol;
  packet.Code = packetReader.U8();
  packet.Identifier = packetReader.U8();
  packet.Length = packetReader.U16BigEndian();
  // A Length below the header or past the frame is malformed: dropped.
  if (!packetReader.Ok() || packet.Length < kControlHeaderSize || packet.Length > afterProtocol.size()) {
    DebugTrace(0, "Malformed PPP packet dropped\n");
    ++env->Lcp->DiscardCount;
    return EFI_SUCCESS;
  }
  packet.Whole = afterProtocol.first(packet.Length);
  packet.Data = packet.Whole.subspan(kControlHeaderSize);

  switch (static_cast<Protocol>(protocol)) {
    case Protocol::Lcp:
      PPP_LCP_Interpret(env, packet);
      break;
    case Protocol::Ipcp:
      PPP_NCP_IP_Interpret(env, packet);
      break;
    case Protocol::Pap:
      PPP_PAP_Interpret(env, packet);
      break;
    case Protocol::Chap:
      PPP_CHAP_Interpret(env, packet);
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Check_PPP_Output(PppEnvironment *env, UINT8 action) {
  DebugTrace(0, "Check PPP Output\n");
  constexpr UINT8 kSendRequest = 1;
  const bool lcpOpened = env->Lcp->LCPCurrentState == State::Opened;
  switch (env->Phase) {
    case Phase::Lcp: {
      if (action != kSendRequest || env->SessionUp != 1) return EFI_SUCCESS;
      const EFI_STATUS status = LCP_Send_Config_Req(env, env->Lcp);
      if (Sent(status)) ArmResend(env->LcpResend);
      return status;
    }
    case Phase::Pap:
      if (!lcpOpened) return EFI_INVALID_PARAMETER;
      PAP_Send_Authentication(env);
      env->Pap->PapState = PapStatus::RequestSent;
      return EFI_SUCCESS;
    case Phase::Chap:
      return lcpOpened ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    case Phase::Ipcp: {
      if (!lcpOpened) return EFI_INVALID_PARAMETER;
      if (Sent(NCP_IP_Send_Config_Req(env))) ArmResend(env->IpcpResend);
      return EFI_SUCCESS;
    }
    default:
      return EFI_INVALID_PARAMETER;
  }
}

namespace {

// The request is unanswered while the automaton waits for its Ack.
bool AwaitingAck(State state) { return state == State::ReqSent || state == State::AckSent; }

// True when the protocol gave up.
bool Tick(Resend &resend, State state, EFI_STATUS (*send)(PppEnvironment *), PppEnvironment *env) {
  if (!resend.Armed || !AwaitingAck(state)) return false;
  if (++resend.Ticks < kResendTicks) return false;
  resend.Ticks = 0;
  if (resend.Count >= kMaxResends) {
    resend.Armed = false;
    return true;
  }
  ++resend.Count;
  DebugTrace(0, "PPP Configure-Request resent\n");
  send(env);
  return false;
}

}  // namespace

void PPP_Resend_Tick(PppEnvironment *env) {
  if (env->Phase == Phase::Lcp && Tick(env->LcpResend, env->Lcp->LCPCurrentState, ResendLcp, env))
    SetLcp(env, State::Stopped);
  if (env->Phase == Phase::Ipcp && Tick(env->IpcpResend, env->Ipcp->IPCPCurrentState, ResendIpcp, env))
    SetIpcp(env, State::Stopped);
}
