// LCP options: the engine's Configure-Request and the checks of the peer's
// Configure-Request, Configure-Nak and Configure-Reject.
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace ppp;
using pppoe::ReadBigEndian16;
using pppoe::ReadBigEndian32;
using pppoe::WriteBigEndian16;
using pppoe::WriteBigEndian32;

namespace {

enum class Option : UINT8 {
  Mru = 1,
  Accm = 2,
  AuthenticationProtocol = 3,
  MagicNumber = 5,
  ProtocolFieldCompression = 7,
  AddressControlCompression = 8,
  FcsAlternatives = 9,
};

constexpr UINT8 kOptionHeaderSize = 2;
constexpr UINT8 kChapMd5 = 5;
constexpr UINT8 kFlagReject = 0x01;
constexpr UINT8 kFlagNak = 0x02;

// The length a known option must have; 0 for options of other types.
UINT8 KnownLength(UINT8 type, std::span<const UINT8> option) {
  switch (static_cast<Option>(type)) {
    case Option::Mru:
      return 4;
    case Option::Accm:
      return 6;
    case Option::AuthenticationProtocol:
      if (option.size() >= 4 && ReadBigEndian16(option.data() + 2) == static_cast<UINT16>(Protocol::Chap)) return 5;
      return option.size() >= 4 && ReadBigEndian16(option.data() + 2) == static_cast<UINT16>(Protocol::Pap) ? 4 : 0;
    case Option::MagicNumber:
      return 6;
    case Option::ProtocolFieldCompression:
    case Option::AddressControlCompression:
      return 2;
    case Option::FcsAlternatives:
      return 3;
    default:
      return 0;
  }
}

// Calls visit(type, option bytes) for every option; the options were
// checked by LCP_Options_Valid.
template <typename Visit>
void ForEachOption(std::span<const UINT8> options, Visit visit) {
  while (options.size() >= kOptionHeaderSize) {
    const UINT8 length = options[1];
    visit(options[0], options.first(length));
    options = options.subspan(length);
  }
}

}  // namespace

bool LCP_Options_Valid(std::span<const UINT8> options) {
  while (!options.empty()) {
    if (options.size() < kOptionHeaderSize) return false;
    const UINT8 type = options[0];
    const UINT8 length = options[1];
    if (length < kOptionHeaderSize || length > options.size()) return false;
    const std::span<const UINT8> option = options.first(length);
    if (static_cast<Option>(type) == Option::AuthenticationProtocol && length < 4) return false;
    const UINT8 expected = KnownLength(type, option);
    if (expected != 0 && length != expected) return false;
    options = options.subspan(length);
  }
  return true;
}

EFI_STATUS LCP_Send_Config_Req(PppEnvironment *env, LcpService *lcp) {
  DebugTrace(0, "LCP Send Config Req\n");
  if (lcp->MagicNumber == 0) return EFI_INVALID_PARAMETER;
  UINT8 options[kLcpRequestLength - kControlHeaderSize] = {static_cast<UINT8>(Option::Mru),         4, 0, 0,
                                                           static_cast<UINT8>(Option::MagicNumber), 6};
  WriteBigEndian16(options + 2, lcp->Mru);
  WriteBigEndian32(options + 6, lcp->MagicNumber);
  return SendControl(env, static_cast<UINT16>(Protocol::Lcp), Code::ConfigureRequest, ++gPppIdentifier, options);
}

EFI_STATUS LCP_Configure_Req_Check(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  DebugTrace(0, "LCP_Configure_Req_Check\n");
  lcp->Flags = 0;
  lcp->NakLength = 0;
  lcp->RejectLength = 0;
  bool fits = true;

  ForEachOption(packet.Data, [&](UINT8 type, std::span<const UINT8> option) {
    switch (static_cast<Option>(type)) {
      case Option::Mru:
        lcp->PeerMru = ReadBigEndian16(option.data() + 2);
        break;
      case Option::AuthenticationProtocol: {
        const UINT16 protocol = ReadBigEndian16(option.data() + 2);
        if (protocol == static_cast<UINT16>(Protocol::Chap) && option[4] == kChapMd5) {
          DebugTrace(0, "PPP_CHAP_PROTOCOL\n");
          gPppAuthType = AuthType::Chap;
        } else if (protocol == static_cast<UINT16>(Protocol::Pap)) {
          DebugTrace(0, "PPP_PAP_PROTOCOL\n");
          gPppAuthType = AuthType::Pap;
        } else if (protocol == static_cast<UINT16>(Protocol::Chap)) {
          // CHAP with another algorithm: offer CHAP with MD5.
          const UINT8 md5[] = {type, 5, 0xC2, 0x23, kChapMd5};
          fits &= AppendNak(lcp, md5);
          lcp->Flags |= kFlagNak;
        } else {
          UINT8 pap[] = {type, 4, 0, 0};
          WriteBigEndian16(pap + 2, lcp->AuthProtocol);
          fits &= AppendNak(lcp, pap);
          lcp->Flags |= kFlagNak;
        }
        break;
      }
      case Option::MagicNumber:
        if (ReadBigEndian32(option.data() + 2) == lcp->MagicNumber) {
          UINT8 other[6] = {type, 6};
          UINT32 value = 0;
          do value = GetTimeRandom();
          while (value == 0 || value == lcp->MagicNumber);
          WriteBigEndian32(other + 2, value);
          fits &= AppendNak(lcp, other);
          lcp->Flags |= kFlagNak;
        }
        break;
      case Option::Accm:
      case Option::ProtocolFieldCompression:
      case Option::AddressControlCompression:
      case Option::FcsAlternatives:
        break;
      default:
        fits &= AppendReject(lcp, option);
        lcp->Flags |= kFlagReject;
        break;
    }
  });

  if (!fits) {
    // Only a request longer than the MRU gets here: dropped unanswered.
    ++lcp->DiscardCount;
    lcp->NakLength = lcp->RejectLength = 0;
    return EFI_ABORTED;
  }
  if (lcp->Flags & kFlagNak) {
    LCP_Send_Configure_Nak(env, lcp, packet);
    ZeroMem(lcp->NakBuffer, lcp->NakLength);
    return EFI_UNSUPPORTED;
  }
  if (lcp->Flags & kFlagReject) {
    LCP_Send_Configure_Reject(env, lcp, packet);
    ZeroMem(lcp->RejectBuffer, lcp->RejectLength);
    return EFI_UNSUPPORTED;
  }
  LCP_Send_Configure_Ack(env, lcp, packet);
  return EFI_SUCCESS;
}

EFI_STATUS LCP_Configure_Nak_Check(PppEnvironment *env, LcpService *lcp, const ControlPacket &packet) {
  lcp->Flags = 0;
  lcp->NakLength = 0;
  if (packet.Identifier != gPppIdentifier) {
    ++lcp->DiscardCount;
    return EFI_SUCCESS;
  }
  EFI_STATUS result = EFI_SUCCESS;
  // The peer's suggestions (MRU among them) are not adopted; only a looped
  // magic number is answered, with another one.
  ForEachOption(packet.Data, [&](UINT8 type, std::span<const UINT8> option) {
    if (static_cast<Option>(type) != Option::MagicNumber || ReadBigEndian32(option.data() + 2) != lcp->MagicNumber)
      return;
    UINT8 other[6] = {type, 6};
    WriteBigEndian32(other + 2, GetTimeRandom() | 1);
    if (AppendNak(lcp, other)) {
      lcp->Flags |= kFlagNak;
      result = EFI_UNSUPPORTED;
    }
  });
  if (lcp->Flags & kFlagNak) {
    LCP_Send_Configure_Nak(env, lcp, packet);
    ZeroMem(lcp->NakBuffer, lcp->NakLength);
  }
  return result;
}

EFI_STATUS LCP_Configure_Reject_Check(PppEnvironment *, LcpService *lcp, const ControlPacket &packet) {
  lcp->Flags = 0;
  if (packet.Identifier != gPppIdentifier) ++lcp->DiscardCount;
  return EFI_SUCCESS;
}
