// The PPP engine inside a PPPoE session: its records, the dispatch of
// received packets by protocol, the shared control-packet senders, and the
// LCP and IPCP state machines. Option rules live in ppp_lcp, ppp_auth and
// ppp_ipcp.
#pragma once

#include <span>

#include "update/net/pppoe/pppoe_protocol.h"
#include "update/net/time_random.h"

namespace ppp {

enum class Protocol : UINT16 { Ipv4 = 0x0021, Ipcp = 0x8021, Lcp = 0xC021, Pap = 0xC023, Chap = 0xC223 };

enum class Phase : UINT16 { None = 0, Lcp = 1, Pap = 2, Chap = 3, Ipcp = 4 };

// RFC 1661 automaton states.
enum class State : UINT8 {
  Initial = 0,
  Starting = 1,
  Closed = 2,
  Stopped = 3,
  Closing = 4,
  Stopping = 5,
  ReqSent = 6,
  AckRcvd = 7,
  AckSent = 8,
  Opened = 9,
};

enum class Code : UINT8 {
  ConfigureRequest = 1,
  ConfigureAck = 2,
  ConfigureNak = 3,
  ConfigureReject = 4,
  TerminateRequest = 5,
  TerminateAck = 6,
  CodeReject = 7,
  ProtocolReject = 8,
  EchoRequest = 9,
  EchoReply = 10,
  DiscardRequest = 11,
};

enum class AuthType : UINT8 { None = 0, Chap = 1, Pap = 2 };

inline constexpr UINTN kControlHeaderSize = 4;  // Code, Identifier, Length
inline constexpr UINTN kProtocolFieldSize = 2;
inline constexpr UINT16 kDefaultMru = 1492;
inline constexpr UINT16 kLcpRequestLength = 14;
// An unanswered Configure-Request is sent again every second tick of the
// 0.5-second timer, this many times, before the protocol gives up.
inline constexpr UINT8 kResendTicks = 2;
inline constexpr UINT8 kMaxResends = 4;

// A received control packet, already checked to lie inside its frame.
struct ControlPacket {
  UINT16 Protocol = 0;
  UINT8 Code = 0;
  UINT8 Identifier = 0;
  UINT16 Length = 0;             // Code to the end of Data
  std::span<const UINT8> Whole;  // Length bytes from Code on
  std::span<const UINT8> Data;   // Length - 4 bytes
};

struct LcpService {
  UINT8 Flags = 0;
  volatile State LCPCurrentState = State::Initial;
  UINT16 Mru = kDefaultMru;
  UINT16 NakLength = 0;
  UINT16 RejectLength = 0;
  UINT16 DiscardCount = 0;
  UINT16 RequestProtocol = 0;
  UINT16 PeerMru = 0;
  UINT16 RxProtocol = 0;
  UINT16 RxLength = 0;
  UINT8 ReceiveIdentifier = 0;
  UINT32 MagicNumber = 0;
  UINT16 AuthProtocol = static_cast<UINT16>(Protocol::Pap);
  UINT8 *NakBuffer = nullptr;  // Mru bytes each
  UINT8 *RejectBuffer = nullptr;
};

inline constexpr UINTN kCredentialSize = 40;

enum class PapStatus : UINT8 { Idle = 0, RequestSent = 1, Refused = 3 };
enum class ChapStatus : UINT16 { Idle = 0, Refused = 4 };

struct PapService {
  volatile PapStatus PapState = PapStatus::Idle;
  UINT8 PeerIdLength = 0;
  UINT8 PasswordLength = 0;
  UINT8 PeerId[kCredentialSize] = {};
  UINT8 Password[kCredentialSize] = {};
};

struct ChapService {
  volatile ChapStatus ChapState = ChapStatus::Idle;
  UINT16 NameLength = 0;
  UINT16 PasswordLength = 0;
  UINT8 Name[kCredentialSize] = {};
  UINT8 Password[kCredentialSize] = {};
};

struct IpcpService {
  UINT8 Flags = 0;
  UINT8 RequestPrimaryDns = 1;
  UINT8 RequestSecondaryDns = 1;
  volatile State IPCPCurrentState = State::Initial;
  UINT8 IpAddress[4] = {};
  UINT8 PrimaryDns[4] = {};
  UINT8 SecondaryDns[4] = {};
};

// Retransmission of the engine's Configure-Request of the current phase.
struct Resend {
  bool Armed = false;  // a request is out and not yet acknowledged
  UINT8 Ticks = 0;
  UINT8 Count = 0;
};

}  // namespace ppp

struct PppEnvironment {
  volatile ppp::Phase Phase = ppp::Phase::None;
  UINT16 SessionUp = 0;
  UINT16 CurrentProtocol = 0;
  ppp::LcpService *Lcp = nullptr;
  ppp::PapService *Pap = nullptr;
  ppp::ChapService *Chap = nullptr;
  ppp::IpcpService *Ipcp = nullptr;
  ppp::Resend LcpResend;
  ppp::Resend IpcpResend;
  PppoeSessionInfo *SessionInfo = nullptr;
  PppoeService *Service = nullptr;
};

extern UINT8 gPppIdentifier;
extern ppp::AuthType gPppAuthType;

EFI_STATUS PPP_Environment_Init(KelmPppoeProtocol *This, PppoeService *service, PppoeConfig *config);
EFI_STATUS PPP_Interpret(PppEnvironment *env, const UINT8 *frame, UINTN size);
EFI_STATUS Check_PPP_Output(PppEnvironment *env, UINT8 action);
// Run by the PPPoE timer in the session stage: resends an unanswered
// Configure-Request, and gives the protocol up after kMaxResends.
void PPP_Resend_Tick(PppEnvironment *env);
// Zeroes every copy of the password the engine holds.
void PPP_Wipe_Secrets(PppEnvironment *env);
// Wipes the secrets and frees the protocol records and buffers that
// PPP_Environment_Init made.
void PPP_Environment_Free(PppEnvironment *env);

UINT8 *PPPOEBuildSessionFrame(PppEnvironment *env, UINT16 pppLength, UINT16 protocol);
// The frame's control packet (Code on), for a frame built above.
inline UINT8 *ControlPacketOf(UINT8 *frame) { return frame + 22; }
EFI_STATUS SendControl(PppEnvironment *env, UINT16 protocol, ppp::Code code, UINT8 identifier,
                       std::span<const UINT8> data);

EFI_STATUS LCP_Send_Configure_Ack(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Configure_Nak(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Configure_Reject(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Terminate_Ack(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Terminate_Req(PppEnvironment *env, ppp::LcpService *lcp);
EFI_STATUS LCP_Send_Code_Reject(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Echo_Reply(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Send_Protocol_Reject(PppEnvironment *env, ppp::LcpService *lcp, UINT16 protocol,
                                    std::span<const UINT8> rejected);
// Appends an option to the Nak or Reject buffer; false when it would not
// fit in Mru bytes.
bool AppendNak(ppp::LcpService *lcp, std::span<const UINT8> option);
bool AppendReject(ppp::LcpService *lcp, std::span<const UINT8> option);

// LCP (ppp_lcp.cpp).
EFI_STATUS LCP_Send_Config_Req(PppEnvironment *env, ppp::LcpService *lcp);
// The options are well formed: each inside the packet, known ones of their
// own length. Malformed packets are dropped unanswered.
bool LCP_Options_Valid(std::span<const UINT8> options);
EFI_STATUS LCP_Configure_Req_Check(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Configure_Nak_Check(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);
EFI_STATUS LCP_Configure_Reject_Check(PppEnvironment *env, ppp::LcpService *lcp, const ppp::ControlPacket &packet);

// PAP and CHAP (ppp_auth.cpp).
void PAP_Send_Authentication(PppEnvironment *env);
void PPP_PAP_Interpret(PppEnvironment *env, const ppp::ControlPacket &packet);
void PPP_CHAP_Interpret(PppEnvironment *env, const ppp::ControlPacket &packet);
void CHAP_Send_Response(PppEnvironment *env, const ppp::ControlPacket &challenge);

// IPCP (ppp_ipcp.cpp).
EFI_STATUS NCP_IP_Send_Config_Req(PppEnvironment *env);
bool NCP_Options_Valid(std::span<const UINT8> options);
EFI_STATUS NCP_Configure_Req_Check(PppEnvironment *env, const ppp::ControlPacket &packet);
EFI_STATUS NCP_Configure_Nak_Check(PppEnvironment *env, const ppp::ControlPacket &packet);
EFI_STATUS NCP_IP_Configure_Reject_Check(PppEnvironment *env, const ppp::ControlPacket &packet);
