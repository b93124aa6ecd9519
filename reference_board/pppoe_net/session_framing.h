// The frames of an IPv4 link over a PPPoE session: an IPv4 packet wrapped
// into a session frame for the concentrator, the IPv4 packet taken out of
// one, the answer to the stack's ARP requests on a link that has no ARP,
// and the TCP MSS kept small enough for the session's smaller MTU.
#pragma once

#include <span>

#include "reference_board/pppoe_net/session_record.h"

namespace board::pppoe_net {

enum class EtherType : UINT16 { Ipv4 = 0x0800, Arp = 0x0806, PppoeSession = 0x8864 };

inline constexpr UINTN kEthernetHeaderSize = 14;
inline constexpr UINTN kSessionHeaderSize = 8;  // PPPoE header and PPP protocol
inline constexpr UINTN kEthernetMtu = 1500;
inline constexpr UINTN kSessionMtu = kEthernetMtu - kSessionHeaderSize;
inline constexpr UINTN kMaxFrameSize = kEthernetHeaderSize + kEthernetMtu;
inline constexpr UINTN kArpFrameSize = kEthernetHeaderSize + 28;

// The record when it describes an active session of the adapter with this
// MAC address, with the header values a session frame carries.
bool RecordActiveFor(const SessionRecord &record, const EFI_MAC_ADDRESS &station);

// The session frame (Ethernet header on) carrying an IPv4 packet, written
// to out; its size, or 0 when the packet is no IPv4 packet or does not fit
// the session's MTU.
UINTN WrapIpv4(const SessionRecord &record, std::span<const UINT8> packet, std::span<UINT8> out);

enum class Incoming { Other, Refused, Ipv4 };

// What a received frame is to the link: an IPv4 packet of this session
// (whose bytes are then in packet), a session frame carrying IPv4 that
// fails a check, or any other frame, which is none of the link's business.
Incoming ClassifyIncoming(const SessionRecord &record, std::span<const UINT8> frame, std::span<const UINT8> *packet);

// The Ethernet frame with the concentrator's ARP reply to an ARP request
// (the packet after the Ethernet header); 0 for anything else, and for an
// address probe, which on a point-to-point link finds nobody.
UINTN AnswerArp(const SessionRecord &record, std::span<const UINT8> request, std::span<UINT8> out);

// Lowers the MSS option of a TCP SYN in an IPv4 packet to what fits the
// session's MTU, keeping the TCP checksum right.
void ClampTcpMss(std::span<UINT8> packet);

}  // namespace board::pppoe_net
