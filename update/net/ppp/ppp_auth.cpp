// The client sides of PAP and CHAP with MD5: the Authenticate-Request, the
// Response to a Challenge, and the peer's verdicts. Secrets never reach the
// trace and are wiped once the verdict is in.
#include <md5.h>

#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace ppp;

namespace {

enum class PapCode : UINT8 { AuthenticateRequest = 1, AuthenticateAck = 2, AuthenticateNak = 3 };
enum class ChapCode : UINT8 { Challenge = 1, Response = 2, Success = 3, Failure = 4 };

constexpr UINTN kDigestSize = MD5_DIGEST_LENGTH;

}  // namespace

void MD5Digest(const UINT8 *input, UINTN length, UINT8 *output) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, input, length);
  MD5Final(output, &context);
  ZeroMem(&context, sizeof context);
}

void PAP_Send_Authentication(PppEnvironment *env) {
  DebugTrace(0, "PAP Send Authentication\n");
  const PapService *pap = env->Pap;
  UINT8 data[2 + 2 * kCredentialSize] = {};
  UINTN used = 0;
  data[used++] = pap->PeerIdLength;
  CopyMem(data + used, pap->PeerId, pap->PeerIdLength);
  used += pap->PeerIdLength;
  data[used++] = pap->PasswordLength;
  CopyMem(data + used, pap->Password, pap->PasswordLength);
  used += pap->PasswordLength;
  SendControl(env, static_cast<UINT16>(Protocol::Pap), static_cast<Code>(PapCode::AuthenticateRequest),
              ++gPppIdentifier, std::span<const UINT8>(data, used));
  ZeroMem(data, sizeof data);
}

void PPP_PAP_Interpret(PppEnvironment *env, const ControlPacket &packet) {
  DebugTrace(0, "PPP_PAP_Interpret\n");
  switch (static_cast<PapCode>(packet.Code)) {
    case PapCode::AuthenticateAck:
      DebugTrace(0, "Authentication Success\n");
      PPP_Wipe_Secrets(env);
      // A repeated Ack must not pull a running IPCP back.
      if (env->Ipcp->IPCPCurrentState == State::Initial) {
        env->Ipcp->IPCPCurrentState = State::ReqSent;
        DebugTrace(0, "IPCP CurrentState set to REQ_SENT\n");
      }
      break;
    case PapCode::AuthenticateNak:
      PPP_Wipe_Secrets(env);
      env->Pap->PapState = PapStatus::Refused;
      break;
    default:
      break;
  }
}

void CHAP_Send_Response(PppEnvironment *env, const ControlPacket &challenge) {
  const ChapService *chap = env->Chap;
  if (challenge.Data.empty()) return;
  const UINT8 valueSize = challenge.Data[0];
  if (valueSize == 0 || 1u + valueSize > challenge.Data.size()) {
    DebugTrace(0, "Malformed CHAP Challenge dropped\n");
    ++env->Lcp->DiscardCount;
    return;
  }
  // Identifier, secret and challenge value, as RFC 1994 hashes them for MD5.
  UINT8 input[1 + kCredentialSize + 255] = {};
  UINTN used = 0;
  input[used++] = challenge.Identifier;
  CopyMem(input + used, chap->Password, chap->PasswordLength);
  used += chap->PasswordLength;
  CopyMem(input + used, challenge.Data.data() + 1, valueSize);
  used += valueSize;

  UINT8 response[1 + kDigestSize + kCredentialSize] = {};
  response[0] = kDigestSize;
  MD5Digest(input, used, response + 1);
  ZeroMem(input, sizeof input);
  CopyMem(response + 1 + kDigestSize, chap->Name, chap->NameLength);
  SendControl(env, static_cast<UINT16>(Protocol::Chap), static_cast<Code>(ChapCode::Response), challenge.Identifier,
              std::span<const UINT8>(response, 1 + kDigestSize + chap->NameLength));
  ZeroMem(response, sizeof response);
}

void PPP_CHAP_Interpret(PppEnvironment *env, const ControlPacket &packet) {
  DebugTrace(0, "PPP_CHAP_Interpret\n");
  if (env->Lcp->LCPCurrentState != State::Opened) return;
  switch (static_cast<ChapCode>(packet.Code)) {
    case ChapCode::Challenge:
      CHAP_Send_Response(env, packet);
      break;
    case ChapCode::Success:
      PPP_Wipe_Secrets(env);
      if (env->Ipcp->IPCPCurrentState == State::Initial) env->Ipcp->IPCPCurrentState = State::AckRcvd;
      break;
    case ChapCode::Failure:
      PPP_Wipe_Secrets(env);
      env->Chap->ChapState = ChapStatus::Refused;
      break;
    default:
      break;
  }
}
