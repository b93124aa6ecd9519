// IPCP options: the engine's request for an address and DNS servers, and
// the checks of the peer's Configure-Request, -Nak and -Reject.
#include "engine/core/util/debug.h"
#include "platform/memory.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using namespace ppp;

namespace {

enum class Option : UINT8 { IpAddress = 3, PrimaryDns = 129, SecondaryDns = 131 };

constexpr UINT8 kAddressOptionLength = 6;
constexpr UINT8 kOptionHeaderSize = 2;
constexpr UINT8 kFlagReject = 0x01;
constexpr UINT8 kNoAddress[4] = {};

bool IsAddressOption(UINT8 type) {
  return type == static_cast<UINT8>(Option::IpAddress) || type == static_cast<UINT8>(Option::PrimaryDns) ||
         type == static_cast<UINT8>(Option::SecondaryDns);
}

template <typename Visit>
void ForEachOption(std::span<const UINT8> options, Visit visit) {
  while (options.size() >= kOptionHeaderSize) {
    const UINT8 length = options[1];
    visit(options[0], options.first(length));
    options = options.subspan(length);
  }
}

bool IsZero(const UINT8 *address) { return CompareMem(address, kNoAddress, 4) == 0; }

void TraceAddress(const CHAR8 *format, const UINT8 *a) { DebugTrace(0, format, a[0], a[1], a[2], a[3]); }

UINT8 *AppendAddress(UINT8 *out, Option type, const UINT8 *address) {
  out[0] = static_cast<UINT8>(type);
  out[1] = kAddressOptionLength;
  CopyMem(out + 2, address, 4);
  return out + kAddressOptionLength;
}

}  // namespace

bool NCP_Options_Valid(std::span<const UINT8> options) {
  while (!options.empty()) {
    if (options.size() < kOptionHeaderSize) return false;
    const UINT8 length = options[1];
    if (length < kOptionHeaderSize || length > options.size()) return false;
    if (IsAddressOption(options[0]) && length != kAddressOptionLength) return false;
    options = options.subspan(length);
  }
  return true;
}

EFI_STATUS NCP_IP_Send_Config_Req(PppEnvironment *env) {
  DebugTrace(0, "NCP_IP_Send_Config_Req\n");
  const IpcpService *ipcp = env->Ipcp;
  UINT8 options[3 * kAddressOptionLength] = {};
  UINT8 *end = AppendAddress(options, Option::IpAddress, ipcp->IpAddress);
  if (ipcp->RequestPrimaryDns == 1) end = AppendAddress(end, Option::PrimaryDns, ipcp->PrimaryDns);
  if (ipcp->RequestSecondaryDns == 1) end = AppendAddress(end, Option::SecondaryDns, ipcp->SecondaryDns);
  return SendControl(env, static_cast<UINT16>(Protocol::Ipcp), Code::ConfigureRequest, ++gPppIdentifier,
                     std::span<const UINT8>(options, static_cast<UINTN>(end - options)));
}

EFI_STATUS NCP_Configure_Req_Check(PppEnvironment *env, const ControlPacket &packet) {
  DebugTrace(0, "NCP_Configure_Req_Check\n");
  LcpService *lcp = env->Lcp;
  IpcpService *ipcp = env->Ipcp;
  lcp->NakLength = 0;
  lcp->RejectLength = 0;
  ipcp->Flags = 0;
  bool fits = true;

  ForEachOption(packet.Data, [&](UINT8 type, std::span<const UINT8> option) {
    const UINT8 *value = option.data() + 2;
    switch (static_cast<Option>(type)) {
      case Option::IpAddress:
        // The concentrator's own address: acknowledged, never taken as ours.
        TraceAddress("PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n", value);
        if (IsZero(value)) ++lcp->DiscardCount;
        return;
      case Option::PrimaryDns:
      case Option::SecondaryDns:
        TraceAddress(type == static_cast<UINT8>(Option::PrimaryDns)
                         ? "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %d.%d.%d.%d\n"
                         : "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %d.%d.%d.%d\n",
                     value);
        if (!IsZero(value)) {
          CopyMem(type == static_cast<UINT8>(Option::PrimaryDns) ? ipcp->PrimaryDns : ipcp->SecondaryDns, value, 4);
          return;
        }
        break;
      default:
        break;
    }
    fits &= AppendReject(lcp, option);
    ipcp->Flags |= kFlagReject;
  });

  if (!fits) {
    ++lcp->DiscardCount;
    lcp->RejectLength = 0;
    return EFI_ABORTED;
  }
  if (ipcp->Flags & kFlagReject) {
    LCP_Send_Configure_Reject(env, lcp, packet);
    ZeroMem(lcp->RejectBuffer, lcp->RejectLength);
    return EFI_UNSUPPORTED;
  }
  LCP_Send_Configure_Ack(env, lcp, packet);
  return EFI_SUCCESS;
}

EFI_STATUS NCP_Configure_Nak_Check(PppEnvironment *env, const ControlPacket &packet) {
  LcpService *lcp = env->Lcp;
  IpcpService *ipcp = env->Ipcp;
  lcp->RejectLength = 0;
  ipcp->Flags = 0;
  if (packet.Identifier != gPppIdentifier) return EFI_SUCCESS;
  EFI_STATUS result = EFI_SUCCESS;
  ForEachOption(packet.Data, [&](UINT8 type, std::span<const UINT8> option) {
    const UINT8 *value = option.data() + 2;
    switch (static_cast<Option>(type)) {
      case Option::IpAddress:
        CopyMem(ipcp->IpAddress, value, 4);
        break;
      case Option::PrimaryDns:
        CopyMem(ipcp->PrimaryDns, value, 4);
        break;
      case Option::SecondaryDns:
        CopyMem(ipcp->SecondaryDns, value, 4);
        break;
      default:
        if (AppendReject(lcp, option)) ipcp->Flags |= kFlagReject;
        result = EFI_UNSUPPORTED;
        break;
    }
  });
  if (ipcp->Flags & kFlagReject) {
    LCP_Send_Configure_Reject(env, lcp, packet);
    ZeroMem(lcp->RejectBuffer, lcp->RejectLength);
  }
  return result;
}

EFI_STATUS NCP_IP_Configure_Reject_Check(PppEnvironment *env, const ControlPacket &packet) {
  DebugTrace(0, "NCP_IP_Configure_Reject_Check\n");
  LcpService *lcp = env->Lcp;
  IpcpService *ipcp = env->Ipcp;
  EFI_STATUS status = EFI_SUCCESS;
  if (packet.Identifier != gPppIdentifier) {
    DebugTrace(0, "[NCP_IP_Configure_Reject_Check] Silent_Discards\n");
    ++lcp->DiscardCount;
  } else {
    ForEachOption(packet.Data, [&](UINT8 type, std::span<const UINT8>) {
      switch (static_cast<Option>(type)) {
        case Option::IpAddress:
          status = EFI_UNSUPPORTED;
          break;
        case Option::PrimaryDns:
          ipcp->RequestPrimaryDns = 0;
          break;
        case Option::SecondaryDns:
          ipcp->RequestSecondaryDns = 0;
          break;
        default:
          break;
      }
    });
  }
  DebugTrace(0, "[NCP_IP_Configure_Reject_Check] Status = %x\n", static_cast<UINT32>(status));
  return status;
}
