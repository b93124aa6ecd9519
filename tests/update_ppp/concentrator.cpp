#include "tests/update_ppp/concentrator.h"

#include <cstring>

namespace line {
namespace {

constexpr UINT16 kDiscovery = 0x8863;
constexpr UINT16 kSession = 0x8864;
constexpr UINT16 kLcp = 0xC021, kPap = 0xC023, kChap = 0xC223, kIpcp = 0x8021;

UINT16 Be16(const UINT8 *p) { return static_cast<UINT16>(p[0] << 8 | p[1]); }
void Put16(Bytes &out, UINT16 v) {
  out.push_back(static_cast<UINT8>(v >> 8));
  out.push_back(static_cast<UINT8>(v));
}

Bytes Control(UINT8 code, UINT8 id, const Bytes &data) {
  Bytes packet = {code, id};
  Put16(packet, static_cast<UINT16>(4 + data.size()));
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

Bytes Address(UINT8 type, const UINT8 *a) { return {type, 6, a[0], a[1], a[2], a[3]}; }

}  // namespace

Bytes Tag(UINT16 type, const Bytes &value) {
  Bytes tag;
  Put16(tag, type);
  Put16(tag, static_cast<UINT16>(value.size()));
  tag.insert(tag.end(), value.begin(), value.end());
  return tag;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Concentrator::Concentrator(ScriptedLine &line, ConcentratorScript script) : line_(line), script_(std::move(script)) {
  line_.Peer = [this](const Bytes &frame) { OnFrame(frame); };
}

void Concentrator::SendDiscovery(const UINT8 *source, UINT8 code, UINT16 session, const Bytes &tags, UINT64 delay) {
  Bytes frame(ScriptedLine::kClientMac, ScriptedLine::kClientMac + 6);
  frame.insert(frame.end(), source, source + 6);
  Put16(frame, kDiscovery);
  frame.push_back(0x11);
  frame.push_back(code);
  Put16(frame, session);
  Put16(frame, static_cast<UINT16>(tags.size()));
  frame.insert(frame.end(), tags.begin(), tags.end());
  line_.Send(frame, delay);
}

void Concentrator::SendPpp(UINT16 protocol, const Bytes &packet, UINT64 delay) {
  Bytes frame(ScriptedLine::kClientMac, ScriptedLine::kClientMac + 6);
  frame.insert(frame.end(), kMac, kMac + 6);
  Put16(frame, kSession);
  frame.push_back(0x11);
  frame.push_back(0x00);
  Put16(frame, kSessionId);
  Put16(frame, static_cast<UINT16>(packet.size() + 2));
  Put16(frame, protocol);
  frame.insert(frame.end(), packet.begin(), packet.end());
  line_.Send(frame, delay);
}

void Concentrator::OnFrame(const Bytes &frame) {
  const UINT16 type = Be16(&frame[12]);
  if (type == kDiscovery) return OnDiscovery(frame);
  const UINT16 length = Be16(&frame[18]);
  const Bytes payload(frame.begin() + 20, frame.begin() + 20 + length);
  const UINT16 protocol = Be16(payload.data());
  const Bytes packet(payload.begin() + 2, payload.begin() + 2 + Be16(&payload[4]));
  if (protocol == kLcp) OnLcp(packet);
  if (protocol == kIpcp) OnIpcp(packet);
  if (protocol == kPap && packet[0] == 1) {
    PapRequest = Bytes(packet.begin() + 4, packet.end());
    const std::string account(kRealAccount), password(kRealPassword);
    const bool good = *PapRequest == Concat({{static_cast<UINT8>(account.size())},
                                             Bytes(account.begin(), account.end()),
                                             {static_cast<UINT8>(password.size())},
                                             Bytes(password.begin(), password.end())});
    SendPpp(kPap, Control(good ? 2 : 3, packet[1], {0}));
    if (good) SendIpcpRequest();
  }
  if (protocol == kChap && packet[0] == 2) {
    ChapResponse = Bytes(packet.begin() + 4, packet.end());
    // MD5 over identifier 7, "s3cret-pass" and the challenge 10..1F, as
    // RFC 1994 builds it, computed apart from the driver with hashlib.
    const Bytes expected = {0x69, 0x7f, 0x3b, 0xc3, 0xa7, 0xd5, 0xe5, 0xfb,
                            0xab, 0x76, 0xa4, 0xb4, 0xe1, 0xe2, 0xef, 0x5c};
    const bool good = ChapResponse->size() >= 17 && (*ChapResponse)[0] == 16 &&
                      Bytes(ChapResponse->begin() + 1, ChapResponse->begin() + 17) == expected;
    SendPpp(kChap, Control(good ? 3 : 4, packet[1], {}));
    // A concentrator sends its IPCP request right behind Success.
    if (good) SendIpcpRequest();
  }
}

void Concentrator::OnDiscovery(const Bytes &frame) {
  const UINT8 code = frame[15];
  Bytes hostUniq;
  std::vector<Bytes> tags;
  for (size_t at = 20; at + 4 <= frame.size();) {
    const UINT16 type = Be16(&frame[at]);
    const UINT16 length = Be16(&frame[at + 2]);
    if (type == 0x0103) hostUniq.assign(frame.begin() + at + 4, frame.begin() + at + 4 + length);
    tags.push_back(Bytes(frame.begin() + at, frame.begin() + at + 4 + length));
    at += 4 + length;
  }
  const Bytes service = Tag(0x0101, Bytes(script_.ServiceName.begin(), script_.ServiceName.end()));
  if (code == 0x09 && script_.AnswerDiscovery) {
    SendDiscovery(kMac, 0x07, 0,
                  Concat({Tag(0x0102, {'t', 'e', 's', 't', '-', 'a', 'c'}), service, Tag(0x0103, hostUniq),
                          script_.Cookie.empty() ? Bytes{} : Tag(0x0104, script_.Cookie)}));
  } else if (code == 0x19) {
    if (script_.ForgedPadsFirst) SendDiscovery(kForgerMac, 0x65, 0x0666, Concat({service, Tag(0x0103, hostUniq)}));
    SendDiscovery(kMac, 0x65, kSessionId, Concat({service, Tag(0x0103, hostUniq)}));
  } else if (code == 0xA7) {
    ++Padts;
    PadtSession = Be16(&frame[16]);
  }
}

void Concentrator::OnLcp(const Bytes &packet) {
  const UINT8 code = packet[0];
  if (code != 1) {
    LcpReplies.push_back(packet);
    if (code == 2) {  // our request acknowledged: LCP is open on our side
      if (script_.Authentication == Auth::Chap) {
        Bytes value = {16};
        for (UINT8 b = 0x10; b < 0x20; ++b) value.push_back(b);
        value.insert(value.end(), {'a', 'c'});
        SendPpp(kChap, Control(1, kChapIdentifier, value));
      } else if (script_.Authentication == Auth::None) {
        SendIpcpRequest();
      }
    }
    return;
  }
  LcpRequests.push_back(Bytes(packet.begin() + 4, packet.end()));
  if (script_.DropFirstLcpRequest && !droppedLcp_) {
    droppedLcp_ = true;  // its PPP process was not listening yet
    return;
  }
  SendPpp(kLcp, Control(2, packet[1], Bytes(packet.begin() + 4, packet.end())));
  if (!lcpRequestSent_) {
    lcpRequestSent_ = true;
    Bytes options = {1, 4, 0x05, 0xD4, 5, 6, 0x11, 0x22, 0x33, 0x44};
    if (script_.Authentication == Auth::Pap) options.insert(options.end(), {3, 4, 0xC0, 0x23});
    if (script_.Authentication == Auth::Chap) options.insert(options.end(), {3, 5, 0xC2, 0x23, script_.ChapAlgorithm});
    SendPpp(kLcp, Control(1, nextId_++, options));
  }
}

void Concentrator::SendIpcpRequest() { SendPpp(kIpcp, Control(1, nextId_++, Address(3, kOwnAddress))); }

void Concentrator::OnIpcp(const Bytes &packet) {
  const UINT8 code = packet[0];
  if (code != 1) return;
  const Bytes options(packet.begin() + 4, packet.end());
  IpcpRequests.push_back(options);
  Bytes dns, nak;
  bool needsNak = false;
  for (size_t at = 0; at + 6 <= options.size(); at += 6) {
    const UINT8 type = options[at];
    const bool zero = options[at + 2] == 0 && options[at + 3] == 0 && options[at + 4] == 0 && options[at + 5] == 0;
    if (type == 129 || type == 131) dns.insert(dns.end(), options.begin() + at, options.begin() + at + 6);
    if (zero) needsNak = true;
    if (type == 3) nak = Concat({nak, Address(3, kAssigned)});
    if (type == 129) nak = Concat({nak, Address(129, kDns1)});
    if (type == 131) nak = Concat({nak, Address(131, kDns2)});
  }
  if (script_.RejectDns && !dns.empty()) return SendPpp(kIpcp, Control(4, packet[1], dns));
  SendPpp(kIpcp, needsNak ? Control(3, packet[1], nak) : Control(2, packet[1], options));
}

}  // namespace line
