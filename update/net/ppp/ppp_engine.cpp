// The PPP engine: records, dispatch by protocol, control-packet senders and
// the LCP and IPCP automatons.
#include "update/net/ppp/ppp_engine.h"

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "platform/pool.h"
#include "platform/services.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace ppp;
using pppoe::WriteBigEndian16;

UINT8 gPppIdentifier = 0;
AuthType gPppAuthType = AuthType::None;

namespace {

constexpr UINT16 ToU16(Protocol protocol) { return static_cast<UINT16>(protocol); }

void CopyCredential(UINT8 *destination, UINT8 &length, const CHAR8 *source, UINT8 sourceLength) {
  length = sourceLength > kCredentialSize ? kCredentialSize : sourceLength;
  CopyMem(destination, source, length);
}

}  // namespace

EFI_STATUS PPP_Environment_Init(KelmPppoeProtocol *, PppoeService *service, PppoeConfig *config) {
  DebugTrace(0, "PPP Environment Init\n");
  gPppAuthType = AuthType::None;
  PppEnvironment *env = service->Ppp;
  env->Lcp = static_cast<LcpService *>(AllocateZeroPool(sizeof(LcpService)));
  env->Pap = static_cast<PapService *>(AllocateZeroPool(sizeof(PapService)));
  env->Chap = static_cast<ChapService *>(AllocateZeroPool(sizeof(ChapService)));
  env->Ipcp = static_cast<IpcpService *>(AllocateZeroPool(sizeof(IpcpService)));
  if (env->Lcp == nullptr || env->Pap == nullptr || env->Chap == nullptr || env->Ipcp == nullptr) {
    DebugTrace(0, "EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  *env->Lcp = LcpService{};
  *env->Pap = PapService{};
  *env->Chap = ChapService{};
  *env->Ipcp = IpcpService{};

  LcpService *lcp = env->Lcp;
  lcp->Mru = config->Mru == 0 ? kDefaultMru : config->Mru;
  lcp->NakBuffer = static_cast<UINT8 *>(AllocateZeroPool(lcp->Mru));
  lcp->RejectBuffer = static_cast<UINT8 *>(AllocateZeroPool(lcp->Mru));
  if (lcp->NakBuffer == nullptr || lcp->RejectBuffer == nullptr) {
    DebugTrace(0, "EFI OUT OF RESOURCES\n");
    return EFI_OUT_OF_RESOURCES;
  }
  // Zero would mean "no magic number" to the peer: draw until it is not.
  do lcp->MagicNumber = GetTimeRandom();
  while (lcp->MagicNumber == 0);

  CopyCredential(env->Pap->PeerId, env->Pap->PeerIdLength, config->Login_Name, config->LoginNameLength);
  CopyCredential(env->Pap->Password, env->Pap->PasswordLength, config->Login_Password, config->LoginPasswordLength);
  UINT8 length = 0;
  CopyCredential(env->Chap->Name, length, config->Login_Name, config->LoginNameLength);
  env->Chap->NameLength = length;
  CopyCredential(env->Chap->Password, length, config->Login_Password, config->LoginPasswordLength);
  env->Chap->PasswordLength = length;
  // The engine holds its own copies now; the caller's is not needed again.
  ZeroMem(config->Login_Password, sizeof config->Login_Password);

  CopyMem(env->Ipcp->PrimaryDns, config->PrimaryDns, 4);
  CopyMem(env->Ipcp->SecondaryDns, config->SecondaryDns, 4);
  return EFI_SUCCESS;
}

void PPP_Wipe_Secrets(PppEnvironment *env) {
  if (env->Pap != nullptr) ZeroMem(env->Pap->Password, sizeof env->Pap->Password);
  if (env->Chap != nullptr) ZeroMem(env->Chap->Password, sizeof env->Chap->Password);
}

void PPP_Environment_Free(PppEnvironment *env) {
  if (env == nullptr) return;
  PPP_Wipe_Secrets(env);
  if (env->Lcp != nullptr) {
    FreePoolAndNull(env->Lcp->NakBuffer);
    FreePoolAndNull(env->Lcp->RejectBuffer);
  }
  FreePoolAndNull(env->Lcp);
  FreePoolAndNull(env->Pap);
  FreePoolAndNull(env->Chap);
  FreePoolAndNull(env->Ipcp);
}

UINT8 *PPPOEBuildSessionFrame(PppEnvironment *env, UINT16 pppLength, UINT16 protocol) {
  auto *frame = static_cast<UINT8 *>(AllocateZeroPool(pppLength + pppoe::kFrameHeaderSize + kProtocolFieldSize));
  if (frame == nullptr) return nullptr;
  pppoe::FrameHeader *header = pppoe::Header(frame);
  CopyMem(header->Destination, env->SessionInfo->ServerAddress.Addr, pppoe::kMacSize);
  CopyMem(header->Source, env->SessionInfo->ClientAddress.Addr, pppoe::kMacSize);
  WriteBigEndian16(header->EtherType, static_cast<UINT16>(pppoe::EtherType::Session));
  header->VersionType = pppoe::kVersionType;
  header->Code = static_cast<UINT8>(pppoe::Code::Session);
  CopyMem(header->SessionId, env->SessionInfo->SessionId, 2);
  WriteBigEndian16(header->Length, static_cast<UINT16>(pppLength + kProtocolFieldSize));
  WriteBigEndian16(frame + pppoe::kFrameHeaderSize, protocol);
  return frame;
}

EFI_STATUS SendControl(PppEnvironment *env, UINT16 protocol, Code code, UINT8 identifier, std::span<const UINT8> data) {
  const auto length = static_cast<UINT16>(kControlHeaderSize + data.size());
  UINT8 *frame = PPPOEBuildSessionFrame(env, length, protocol);
  if (frame == nullptr) return EFI_OUT_OF_RESOURCES;
  UINT8 *packet = ControlPacketOf(frame);
  packet[0] = static_cast<UINT8>(code);
  packet[1] = identifier;
  WriteBigEndian16(packet + 2, length);
  if (!data.empty()) CopyMem(packet + kControlHeaderSize, data.data(), data.size());
  return PPPOE_Send_Frame(env->Service, frame);
}

bool AppendNak(LcpService *lcp, std::span<const UINT8> option) {
  if (lcp->NakLength + option.size() > lcp->Mru) return false;
  CopyMem(lcp->NakBuffer + lcp->NakLength, option.data(), option.size());
  lcp->NakLength = static_cast<UINT16>(lcp->NakLength + option.size());
  return true;
}

bool AppendReject(LcpService *lcp, std::span<const UINT8> option) {
  if (lcp->RejectLength + option.size() > lcp->Mru) return false;
  CopyMem(lcp->RejectBuffer + lcp->RejectLength, option.data(), option.size());
  lcp->RejectLength = static_cast<UINT16>(lcp->RejectLength + option.size());
  return true;
}

namespace {

void ResetPhaseFor(PppEnvironment *env, UINT16 protocol) {
  if (protocol == ToU16(Protocol::Lcp)) env->Phase = Phase::Lcp;
  if (protocol == ToU16(Protocol::Ipcp)) env->Phase = Phase::Ipcp;
}

}  // namespace

EFI_STATUS LCP_Send_Configure_Ack(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  DebugTrace(0, "LCP Send ACK Message\n");
  return SendControl(env, lcp->RxProtocol, Code::ConfigureAck, lcp->ReceiveIdentifier, packet.Data);
}

EFI_STATUS LCP_Send_Configure_Nak(PppEnvironment *env, LcpService *lcp, const ControlPacket &) {
  DebugTrace(0, "LCP Send NACK Message\n");
  return SendControl(env, lcp->RxProtocol, Code::ConfigureNak, lcp->ReceiveIdentifier,
                     std::span<const UINT8>(lcp->NakBuffer, lcp->NakLength));
}

EFI_STATUS LCP_Send_Configure_Reject(PppEnvironment *env, LcpService *lcp, const ControlPacket &) {
  return SendControl(env, lcp->RxProtocol, Code::ConfigureReject, lcp->ReceiveIdentifier,
                     std::span<const UINT8>(lcp->RejectBuffer, lcp->RejectLength));
}

EFI_STATUS LCP_Send_Terminate_Ack(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  const EFI_STATUS status = SendControl(env, lcp->RxProtocol, Code::TerminateAck, lcp->ReceiveIdentifier, packet.Data);
  ResetPhaseFor(env, lcp->RxProtocol);
  return status;
}

EFI_STATUS LCP_Send_Terminate_Req(PppEnvironment *env, LcpService *lcp) {
  return SendControl(env, lcp->RequestProtocol, Code::TerminateRequest, ++gPppIdentifier, {});
}

EFI_STATUS LCP_Send_Code_Reject(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  // The rejected packet must fit behind our header within the MRU.
  std::span<const UINT8> rejected = packet.Whole;
  const UINTN room = lcp->Mru - kControlHeaderSize - kProtocolFieldSize;
  if (rejected.size() > room) rejected = rejected.first(room);
  const EFI_STATUS status = SendControl(env, lcp->RxProtocol, Code::CodeReject, lcp->ReceiveIdentifier, rejected);
  ResetPhaseFor(env, lcp->RxProtocol);
  return status;
}

EFI_STATUS LCP_Send_Echo_Reply(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  DebugTrace(0, "LCP Send Echo Reply\n");
  constexpr UINTN kMagicSize = 4;
  if (packet.Data.size() < kMagicSize) return EFI_INVALID_PARAMETER;
  UINT8 *frame = PPPOEBuildSessionFrame(env, packet.Length, lcp->RxProtocol);
  if (frame == nullptr) return EFI_OUT_OF_RESOURCES;
  UINT8 *reply = ControlPacketOf(frame);
  reply[0] = static_cast<UINT8>(Code::EchoReply);
  reply[1] = lcp->ReceiveIdentifier;
  WriteBigEndian16(reply + 2, packet.Length);
  CopyMem(reply + kControlHeaderSize, packet.Data.data(), packet.Data.size());
  pppoe::WriteBigEndian32(reply + kControlHeaderSize, lcp->MagicNumber);
  return PPPOE_Send_Frame(env->Service, frame);
}

EFI_STATUS LCP_Send_Protocol_Reject(PppEnvironment *env, LcpService *lcp, UINT16 protocol,
                                    std::span<const UINT8> rejected) {
  const UINTN room = lcp->Mru - kControlHeaderSize - 2 * kProtocolFieldSize;
  if (rejected.size() > room) rejected = rejected.first(room);
  const UINT8 identifier = rejected.size() > 1 ? rejected[1] : 0;
  UINT8 data[kDefaultMru] = {};
  if (lcp->Mru > sizeof data) return EFI_INVALID_PARAMETER;
  WriteBigEndian16(data, protocol);
  CopyMem(data + kProtocolFieldSize, rejected.data(), rejected.size());
  lcp->ReceiveIdentifier = identifier;
  return SendControl(env, ToU16(Protocol::Lcp), Code::ProtocolReject, identifier,
                     std::span<const UINT8>(data, kProtocolFieldSize + rejected.size()));
}
