#include "reference_board/pppoe_net/session_framing.h"

#include <cstring>

#include "platform/byte_reader.h"

namespace board::pppoe_net {
namespace {

inline constexpr UINT8 kVersionType = 0x11;
inline constexpr UINT8 kSessionCode = 0x00;
inline constexpr UINT16 kPppIpv4 = 0x0021;
inline constexpr UINTN kIpv4MinHeader = 20;
inline constexpr UINT8 kIpv4Version = 4;
inline constexpr UINT8 kIpProtocolTcp = 6;
inline constexpr UINT16 kFragmentOffsetMask = 0x1FFF;
inline constexpr UINTN kTcpMinHeader = 20;
inline constexpr UINT8 kTcpSyn = 0x02;
inline constexpr UINT8 kTcpOptionEnd = 0;
inline constexpr UINT8 kTcpOptionNop = 1;
inline constexpr UINT8 kTcpOptionMss = 2;
inline constexpr UINT8 kTcpMssLength = 4;
inline constexpr UINT16 kSessionMss = kSessionMtu - kIpv4MinHeader - kTcpMinHeader;
inline constexpr UINT16 kArpHardwareEthernet = 1;
inline constexpr UINT8 kArpIpv4AddressSize = 4;
inline constexpr UINT16 kArpRequest = 1;
inline constexpr UINT16 kArpReply = 2;
inline constexpr UINTN kArpPacketSize = 28;

void Put16(UINT8 *at, UINT16 value) {
  at[0] = static_cast<UINT8>(value >> 8);
  at[1] = static_cast<UINT8>(value);
}

UINT16 Get16(const UINT8 *at) { return static_cast<UINT16>(at[0] << 8 | at[1]); }

void PutEthernetHeader(UINT8 *at, const UINT8 *destination, const UINT8 *source, EtherType type) {
  std::memcpy(at, destination, kMacSize);
  std::memcpy(at + kMacSize, source, kMacSize);
  Put16(at + 2 * kMacSize, static_cast<UINT16>(type));
}

// An IPv4 header that says version 4 and fits the packet.
bool LooksLikeIpv4(std::span<const UINT8> packet) {
  return packet.size() >= kIpv4MinHeader && packet[0] >> 4 == kIpv4Version && (packet[0] & 0x0F) * 4u >= kIpv4MinHeader;
}

UINT16 OnesComplementAdd(UINT16 a, UINT16 b) {
  UINT32 sum = static_cast<UINT32>(a) + b;
  return static_cast<UINT16>((sum & 0xFFFF) + (sum >> 16));
}

}  // namespace

bool RecordActiveFor(const SessionRecord &record, const EFI_MAC_ADDRESS &station) {
  return record.Active == 1 && record.EtherType == static_cast<UINT16>(EtherType::PppoeSession) &&
         record.VerType == kVersionType && record.Code == kSessionCode && record.PppProtocol == kPppIpv4 &&
         std::memcmp(record.ClientAddress, station.Addr, kMacSize) == 0;
}

UINTN WrapIpv4(const SessionRecord &record, std::span<const UINT8> packet, std::span<UINT8> out) {
  const UINTN size = kEthernetHeaderSize + kSessionHeaderSize + packet.size();
  if (!LooksLikeIpv4(packet) || packet.size() > kSessionMtu || out.size() < size) return 0;
  UINT8 *at = out.data();
  PutEthernetHeader(at, record.ServerAddress, record.ClientAddress, EtherType::PppoeSession);
  at += kEthernetHeaderSize;
  at[0] = kVersionType;
  at[1] = kSessionCode;
  at[2] = record.SessionId[0];
  at[3] = record.SessionId[1];
  Put16(at + 4, static_cast<UINT16>(packet.size() + 2));
  Put16(at + 6, kPppIpv4);
  std::memcpy(at + kSessionHeaderSize, packet.data(), packet.size());
  return size;
}

Incoming ClassifyIncoming(const SessionRecord &record, std::span<const UINT8> frame, std::span<const UINT8> *packet) {
  ByteReader in(frame);
  const std::span<const UINT8> destination = in.Take(kMacSize);
  const std::span<const UINT8> source = in.Take(kMacSize);
  const UINT16 type = in.U16BigEndian();
  const UINT8 versionType = in.U8();
  const UINT8 code = in.U8();
  const std::span<const UINT8> sessionId = in.Take(2);
  const UINT16 length = in.U16BigEndian();
  const UINT16 protocol = in.U16BigEndian();
  if (!in.Ok() || type != static_cast<UINT16>(EtherType::PppoeSession) || protocol != kPppIpv4) return Incoming::Other;
  if (versionType != kVersionType || code != kSessionCode || std::memcmp(sessionId.data(), record.SessionId, 2) != 0 ||
      std::memcmp(source.data(), record.ServerAddress, kMacSize) != 0 ||
      std::memcmp(destination.data(), record.ClientAddress, kMacSize) != 0 || length < 2)
    return Incoming::Refused;
  // LENGTH counts the PPP protocol field; anything past it is padding.
  const std::span<const UINT8> payload = in.Take(length - 2u);
  if (!in.Ok() || !LooksLikeIpv4(payload)) return Incoming::Refused;
  *packet = payload;
  return Incoming::Ipv4;
}

UINTN AnswerArp(const SessionRecord &record, std::span<const UINT8> request, std::span<UINT8> out) {
  ByteReader in(request);
  const UINT16 hardware = in.U16BigEndian();
  const UINT16 protocol = in.U16BigEndian();
  const UINT8 hardwareSize = in.U8();
  const UINT8 protocolSize = in.U8();
  const UINT16 operation = in.U16BigEndian();
  const std::span<const UINT8> senderMac = in.Take(kMacSize);
  const std::span<const UINT8> senderIp = in.Take(kArpIpv4AddressSize);
  in.Skip(kMacSize);
  const std::span<const UINT8> targetIp = in.Take(kArpIpv4AddressSize);
  if (!in.Ok() || hardware != kArpHardwareEthernet || protocol != static_cast<UINT16>(EtherType::Ipv4) ||
      hardwareSize != kMacSize || protocolSize != kArpIpv4AddressSize || operation != kArpRequest ||
      out.size() < kArpFrameSize)
    return 0;
  constexpr UINT8 kUnspecified[kArpIpv4AddressSize] = {};
  if (std::memcmp(senderIp.data(), kUnspecified, kArpIpv4AddressSize) == 0 ||
      std::memcmp(senderIp.data(), targetIp.data(), kArpIpv4AddressSize) == 0)
    return 0;
  UINT8 *at = out.data();
  PutEthernetHeader(at, senderMac.data(), record.ServerAddress, EtherType::Arp);
  at += kEthernetHeaderSize;
  Put16(at, kArpHardwareEthernet);
  Put16(at + 2, static_cast<UINT16>(EtherType::Ipv4));
  at[4] = kMacSize;
  at[5] = kArpIpv4AddressSize;
  Put16(at + 6, kArpReply);
  std::memcpy(at + 8, record.ServerAddress, kMacSize);
  std::memcpy(at + 14, targetIp.data(), kArpIpv4AddressSize);
  std::memcpy(at + 18, senderMac.data(), kMacSize);
  std::memcpy(at + 24, senderIp.data(), kArpIpv4AddressSize);
  static_assert(kArpPacketSize == 24 + kArpIpv4AddressSize);
  return kArpFrameSize;
}

void ClampTcpMss(std::span<UINT8> packet) {
  if (!LooksLikeIpv4(packet)) return;
  const UINTN ipHeader = (packet[0] & 0x0F) * 4u;
  const UINTN total = Get16(&packet[2]);
  if (packet[9] != kIpProtocolTcp || (Get16(&packet[6]) & kFragmentOffsetMask) != 0 || total > packet.size() ||
      total < ipHeader + kTcpMinHeader)
    return;
  UINT8 *tcp = packet.data() + ipHeader;
  const UINTN tcpHeader = (tcp[12] >> 4) * 4u;
  if (!(tcp[13] & kTcpSyn) || tcpHeader < kTcpMinHeader || ipHeader + tcpHeader > total) return;
  for (UINTN at = kTcpMinHeader; at < tcpHeader;) {
    const UINT8 kind = tcp[at];
    if (kind == kTcpOptionEnd) return;
    if (kind == kTcpOptionNop) {
      ++at;
      continue;
    }
    if (at + 1 >= tcpHeader) return;
    const UINT8 length = tcp[at + 1];
    if (length < 2 || at + length > tcpHeader) return;
    if (kind == kTcpOptionMss && length == kTcpMssLength) {
      const UINT16 mss = Get16(&tcp[at + 2]);
      if (mss <= kSessionMss) return;
      // The checksum changes by the difference of the two words.
      const UINT16 checksum = Get16(&tcp[16]);
      UINT16 sum = OnesComplementAdd(static_cast<UINT16>(~checksum), static_cast<UINT16>(~mss));
      sum = OnesComplementAdd(sum, kSessionMss);
      Put16(&tcp[16], static_cast<UINT16>(~sum));
      Put16(&tcp[at + 2], kSessionMss);
      return;
    }
    at += length;
  }
}

}  // namespace board::pppoe_net
