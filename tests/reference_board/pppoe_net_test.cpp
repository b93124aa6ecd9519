// The board's PPPoE link driver on a simulated adapter: IPv4 out in
// session frames and back in as IPv4 frames, ARP answered on the link,
// malformed or foreign session frames refused, and everything else passed
// as it is. A real dissector reads what went on the wire.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services.h"
#include "reference_board/pppoe_net/pppoe_net.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/net/simulated_snp.h"
#include "update/net/pppoe/pppoe_protocol.h"

namespace {

using Bytes = std::vector<UINT8>;

// The free functions build frames from the inside out: a transport segment, an IPv4 packet around
// it, then a PPP, session or plain Ethernet wrapping. The fixture starts the driver over a
// simulated adapter and publishes the record of an open session. Tests send through snp_ and look
// at adapter_.Wire(), or put frames in with adapter_.Queue() and fetch them with Receive(). The
// driver and the fixture share record_, so changing it in place ends or redirects the session in
// the middle of a test.
constexpr UINT8 kConcentrator[6] = {0x02, 0xAC, 0x00, 0x00, 0x00, 0x01};
constexpr UINT8 kStranger[6] = {0x02, 0xBA, 0xD0, 0x00, 0x00, 0x02};
constexpr UINT8 kClient[4] = {10, 64, 1, 7};
constexpr UINT8 kPeer[4] = {10, 64, 0, 1};
constexpr UINT8 kRemote[4] = {192, 0, 2, 80};
constexpr UINT8 kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

Bytes Mac(const UINT8 *mac) { return Bytes(mac, mac + 6); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Be16(UINT16 v) { return {static_cast<UINT8>(v >> 8), static_cast<UINT8>(v)}; }

// Internet checksum: 16-bit words with the high byte first, an odd last byte padded with a zero,
// carries folded back in, and the result complemented. For example, 0xFFFF + 0x0002 = 0x10001
// folds to 0x0002 and returns 0xFFFD.
UINT16 Checksum(const Bytes &data, UINT32 sum = 0) {
  for (size_t i = 0; i < data.size(); i += 2) sum += data[i] << 8 | (i + 1 < data.size() ? data[i + 1] : 0);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<UINT16>(~sum);
}

// An IPv4 packet around a transport segment, checksums right.
Bytes Ipv4(UINT8 protocol, const UINT8 *from, const UINT8 *to, Bytes segment) {
  // The checksum bytes, the last two of the third group, stay zero here because the sum has to be
  // taken over a zero field; it is written in afterwards.
  Bytes header = Cat({{0x45, 0x00},
                      Be16(static_cast<UINT16>(20 + segment.size())),
                      {0x12, 0x34, 0x40, 0x00, 64, protocol, 0, 0},
                      Bytes(from, from + 4),
                      Bytes(to, to + 4)});
  const UINT16 sum = Checksum(header);
  header[10] = static_cast<UINT8>(sum >> 8);
  header[11] = static_cast<UINT8>(sum);
  // TCP keeps its checksum at offset 16 of its header and UDP at offset 6. Protocols other than 6
  // are treated as UDP.
  const size_t checksumAt = protocol == 6 ? 16 : 6;
  // The transport checksum also covers a pseudo header of both addresses, the protocol and the
  // segment length. The segment must come in with its own checksum field zero, as Udp and TcpSyn
  // leave it.
  const Bytes pseudo = Cat(
      {Bytes(from, from + 4), Bytes(to, to + 4), {0, protocol}, Be16(static_cast<UINT16>(segment.size())), segment});
  const UINT16 transport = Checksum(pseudo);
  segment[checksumAt] = static_cast<UINT8>(transport >> 8);
  segment[checksumAt + 1] = static_cast<UINT8>(transport);
  return Cat({header, segment});
}

Bytes Udp(const std::string &text) {
  return Cat(
      {Be16(49152), Be16(9), Be16(static_cast<UINT16>(8 + text.size())), {0, 0}, Bytes(text.begin(), text.end())});
}

// The header length nibble is 6, so the header is 24 bytes: the usual 20 plus one option of kind 2
// and length 4 that carries the MSS. The MSS is thus the last two bytes.
Bytes TcpSyn(UINT16 mss) {
  return Cat({Be16(49153), Be16(80), {0, 0, 0, 1, 0, 0, 0, 0, 0x60, 0x02, 0xFA, 0xF0, 0, 0, 0, 0, 2, 4}, Be16(mss)});
}

// The target's hardware address is left as zeros, since that is what a request asks for.
Bytes Arp(UINT16 operation, const UINT8 *senderMac, const UINT8 *senderIp, const UINT8 *targetIp) {
  return Cat({{0, 1, 8, 0, 6, 4},
              Be16(operation),
              Mac(senderMac),
              Bytes(senderIp, senderIp + 4),
              Bytes(6, 0),
              Bytes(targetIp, targetIp + 4)});
}

Bytes Ethernet(const UINT8 *to, const UINT8 *from, UINT16 type, const Bytes &payload) {
  return Cat({Mac(to), Mac(from), Be16(type), payload});
}

// A session frame from the concentrator; LENGTH as given unless negative.
Bytes Session(const Bytes &ppp, UINT16 session = 0x0042, UINT8 code = 0, const UINT8 *from = kConcentrator,
              int length = -1) {
  // LENGTH counts the two-byte PPP protocol field and the packet, but not the six-byte PPPoE
  // header. Passing a length lets a test declare one that disagrees with the real payload.
  const UINT16 declared = length < 0 ? static_cast<UINT16>(ppp.size()) : static_cast<UINT16>(length);
  return Ethernet(sim::net::SimulatedSnp::kMac, from, 0x8864, Cat({{0x11, code}, Be16(session), Be16(declared), ppp}));
}

Bytes Ppp(UINT16 protocol, const Bytes &packet) { return Cat({Be16(protocol), packet}); }

class PppoeLink : public FirmwareTest {
 protected:
  void SetUp() override {
    RecordImageServices(reinterpret_cast<EFI_HANDLE>(this), ST());
    ASSERT_EQ(PppoeNetEntry(reinterpret_cast<EFI_HANDLE>(this), ST()), EFI_SUCCESS);
    snp_ = adapter_.Snp();
    // The record exactly as the setup driver fills it for an open session.
    record_.Active = 1;
    // The client address must be the adapter's own MAC. With a single bit changed the driver no
    // longer applies the session to this adapter.
    std::memcpy(record_.ClientAddress, sim::net::SimulatedSnp::kMac, 6);
    std::memcpy(record_.ServerAddress, kConcentrator, 6);
    record_.EtherType = 0x8864;
    record_.VerType = 0x11;
    record_.Code = 0;
    record_.SessionId[0] = 0x00;
    record_.SessionId[1] = 0x42;
    record_.PppProtocol = kPppProtocolIpv4;
    // The protocol database keeps the pointer, not a copy, so later writes to record_ are what the
    // driver sees.
    ASSERT_EQ(BS()->InstallProtocolInterface(&recordHandle_, &gKelmPppoeDataGuid, EFI_NATIVE_INTERFACE, &record_),
              EFI_SUCCESS);
  }

  // The stack sends a frame whose Ethernet header the adapter fills in.
  EFI_STATUS SendWithHeader(Bytes &frame, UINT16 type, const UINT8 *to) {
    EFI_MAC_ADDRESS destination = {};
    std::memcpy(destination.Addr, to, 6);
    // A header size of 14 asks for the Ethernet header to be written into the first 14 bytes of
    // the buffer, so callers must reserve them. A null source address stands for the adapter's
    // current one.
    return snp_->Transmit(snp_, 14, frame.size(), frame.data(), nullptr, &destination, &type);
  }
  EFI_STATUS SendWhole(Bytes &frame) {
    // A header size of 0 says that the buffer already starts with a complete Ethernet header.
    return snp_->Transmit(snp_, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
  }

  struct Received {
    EFI_STATUS Status = EFI_SUCCESS;
    Bytes Frame;
    UINT16 Protocol = 0;
    Bytes Source;
  };
  Received Receive() {
    Received r;
    // Room for the largest plain Ethernet frame: a 14-byte header and 1500 bytes of payload.
    Bytes buffer(1514);
    UINTN size = buffer.size();
    UINTN header = 0;
    EFI_MAC_ADDRESS source = {}, destination = {};
    r.Status = snp_->Receive(snp_, &header, &size, buffer.data(), &source, &destination, &r.Protocol);
    // Frame stays empty when nothing was received, so comparing it with an expected frame also
    // catches a failed receive.
    if (r.Status == EFI_SUCCESS) r.Frame.assign(buffer.begin(), buffer.begin() + size);
    r.Source = Mac(source.Addr);
    return r;
  }

  // Collects finished transmit buffers, one for each GetStatus call, until a call returns none.
  // This drains the list: a second call shows only what completed since.
  std::vector<void *> Completed() {
    std::vector<void *> out;
    for (void *done = nullptr; snp_->GetStatus(snp_, nullptr, &done) == EFI_SUCCESS && done;) out.push_back(done);
    return out;
  }

  // The wire dissected by tshark: one line of the given fields per frame.
  std::vector<std::string> Dissect(const std::vector<Bytes> &frames, const std::string &fields) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pcap"))
                                 .string();
    FILE *file = std::fopen(path.c_str(), "wb");
    // The pcap file header: magic number, version 2.4 packed as two 16-bit halves on a
    // little-endian host, zero time fields, a 65535-byte capture limit and link type 1 for
    // Ethernet.
    const UINT32 global[] = {0xA1B2C3D4, 0x00040002, 0, 0, 65535, 1};
    std::fwrite(global, 1, 24, file);
    for (const Bytes &f : frames) {
      const UINT32 record[] = {0, 0, static_cast<UINT32>(f.size()), static_cast<UINT32>(f.size())};
      std::fwrite(record, 1, sizeof record, file);
      std::fwrite(f.data(), 1, f.size(), file);
    }
    std::fclose(file);
    // Checksum checking is switched on so that tcp.checksum.status reports a real verification.
    // The malformed marker is added as the last field, which is why each expected line ends in a
    // comma: the field after it must be empty.
    const std::string command = "tshark -r " + path + " -o tcp.check_checksum:TRUE -T fields -E separator=, " + fields +
                                " -e _ws.malformed 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A non-zero exit, as when the shell cannot find tshark, fails the test here and not just
    // through missing lines.
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::filesystem::remove(path);
    std::vector<std::string> lines;
    for (size_t at = 0; at < output.size();) {
      // Without a final newline, find returns npos; substr then takes the rest and the loop ends.
      const size_t end = output.find('\n', at);
      lines.push_back(output.substr(at, end - at));
      at = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
  }

  // Built together with the fixture, so the adapter already exists when SetUp starts the driver.
  sim::net::SimulatedSnp adapter_{BS()};
  EFI_SIMPLE_NETWORK_PROTOCOL *snp_ = nullptr;
  KelmPppoeData record_{};
  EFI_HANDLE recordHandle_ = nullptr;
};

TEST_F(PppoeLink, Ipv4GoesOutInSessionFramesToTheConcentratorAndBuffersComeBack) {
  const Bytes query = Ipv4(17, kClient, kRemote, Udp("query"));
  Bytes withHeader = Cat({Bytes(14, 0), query});
  // The stack's next hop is the stranger's address, yet the frame must leave for the concentrator:
  // the destination comes from the session record, not from the frame.
  Bytes whole = Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800, query);
  ASSERT_EQ(SendWithHeader(withHeader, 0x0800, kStranger), EFI_SUCCESS);
  ASSERT_EQ(SendWhole(whole), EFI_SUCCESS);

  ASSERT_EQ(adapter_.Wire().size(), 2u);
  // The IPv4 packet starts at offset 22: 14 bytes of Ethernet, 6 of PPPoE and 2 of PPP protocol.
  for (const Bytes &f : adapter_.Wire()) EXPECT_EQ(Bytes(f.begin() + 22, f.end()), query);
  EXPECT_THAT(
      Dissect(adapter_.Wire(), "-e eth.dst -e eth.src -e pppoe.session_id -e ppp.protocol -e ip.dst -e udp.dstport"),
      ::testing::ElementsAre("02:ac:00:00:00:01,52:54:00:12:34:56,0x0042,0x0021,192.0.2.80,9,",
                             "02:ac:00:00:00:01,52:54:00:12:34:56,0x0042,0x0021,192.0.2.80,9,"));
  // The stack gets its own buffers back, not the link's.
  EXPECT_EQ(Completed(), (std::vector<void *>{withHeader.data(), whole.data()}));
}

TEST_F(PppoeLink, SessionIpv4ComesUpAsAnIpv4Frame) {
  const Bytes answer = Ipv4(17, kRemote, kClient, Udp("answer"));
  // Ethernet padding after LENGTH's end stays out of the packet.
  adapter_.Queue(Cat({Session(Ppp(0x0021, answer)), Bytes(6, 0xEE)}));
  const Received r = Receive();
  ASSERT_EQ(r.Status, EFI_SUCCESS);
  // The PPPoE and PPP headers are gone and the type is 0x0800, while the concentrator stays as the
  // sender. The six 0xEE bytes must not appear.
  EXPECT_EQ(r.Frame, Ethernet(sim::net::SimulatedSnp::kMac, kConcentrator, 0x0800, answer));
  EXPECT_EQ(r.Protocol, 0x0800);
  EXPECT_EQ(r.Source, Mac(kConcentrator));
}

TEST_F(PppoeLink, MalformedOrForeignSessionIpv4IsRefused) {
  const Bytes packet = Ipv4(17, kRemote, kClient, Udp("x"));
  const Bytes ppp = Ppp(0x0021, packet);
  // Each case departs from an acceptable frame in one respect. The declared lengths sit just
  // outside the valid range: one byte more than the frame holds, and 1, which is less than the
  // protocol field's 2. The last case starts with 0x60, whose version nibble is 6 and not 4.
  struct Case {
    const char *Name;
    Bytes Frame;
  } cases[] = {
      {"another session", Session(ppp, 0x0043)},
      {"another sender", Session(ppp, 0x0042, 0, kStranger)},
      {"non-zero code", Session(ppp, 0x0042, 0x07)},
      {"LENGTH past the frame", Session(ppp, 0x0042, 0, kConcentrator, static_cast<int>(ppp.size() + 1))},
      {"LENGTH below the protocol field", Session(ppp, 0x0042, 0, kConcentrator, 1)},
      {"no IPv4 inside", Session(Ppp(0x0021, Bytes(24, 0x60)))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    adapter_.Queue(c.Frame);
    // A refused frame looks to the stack as if no frame had arrived.
    EXPECT_EQ(Receive().Status, EFI_NOT_READY);
  }
}

TEST_F(PppoeLink, OtherFramesPassAsTheyAre) {
  // This frame belongs to the open session, but its PPP protocol is 0xC021 and not IPv4, so it
  // must come up with its session header intact.
  const Bytes lcpEcho = Session(Ppp(0xC021, {0x09, 0x01, 0x00, 0x08, 1, 2, 3, 4}));
  const Bytes discovery = Ethernet(sim::net::SimulatedSnp::kMac, kConcentrator, 0x8863, {0x11, 0xA7, 0, 0x42, 0, 0});
  for (const Bytes &frame : {lcpEcho, discovery}) {
    adapter_.Queue(frame);
    const Received r = Receive();
    ASSERT_EQ(r.Status, EFI_SUCCESS);
    EXPECT_EQ(r.Frame, frame);
  }
  Bytes padt = discovery;
  ASSERT_EQ(SendWhole(padt), EFI_SUCCESS);
  EXPECT_EQ(adapter_.Wire().back(), discovery);
}

TEST_F(PppoeLink, WithoutAnActiveSessionOfThisAdapterNothingChanges) {
  const Bytes packet = Ipv4(17, kClient, kRemote, Udp("plain"));
  const Bytes session = Session(Ppp(0x0021, Ipv4(17, kRemote, kClient, Udp("late"))));
  // Runs both directions: an IPv4 frame must reach the wire byte for byte, and a session frame
  // must come up still wrapped.
  auto check = [&] {
    Bytes frame = Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800, packet);
    ASSERT_EQ(SendWhole(frame), EFI_SUCCESS);
    EXPECT_EQ(adapter_.Wire().back(), frame);
    adapter_.Queue(session);
    EXPECT_EQ(Receive().Frame, session);
  };
  {
    SCOPED_TRACE("after the session ended");
    record_.Active = 0;
    check();
  }
  {
    SCOPED_TRACE("a session of another adapter");
    record_.Active = 1;
    record_.ClientAddress[5] ^= 1;
    check();
  }
}

TEST_F(PppoeLink, ArpRequestsAreAnsweredWithTheConcentratorButProbesAreNot) {
  const Bytes unspecified(4, 0);
  // A request for the peer, an address probe, and a request from nowhere.
  std::vector<Bytes> frames = {Cat({Bytes(14, 0), Arp(1, sim::net::SimulatedSnp::kMac, kClient, kPeer)}),
                               Cat({Bytes(14, 0), Arp(1, sim::net::SimulatedSnp::kMac, kClient, kClient)}),
                               Cat({Bytes(14, 0), Arp(1, sim::net::SimulatedSnp::kMac, unspecified.data(), kClient)})};
  for (Bytes &frame : frames) ASSERT_EQ(SendWithHeader(frame, 0x0806, kBroadcast), EFI_SUCCESS);
  // No ARP frame reaches the wire, yet all three buffers must still be handed back as completed,
  // or the stack would wait for them.
  EXPECT_TRUE(adapter_.Wire().empty());
  EXPECT_EQ(Completed(), (std::vector<void *>{frames[0].data(), frames[1].data(), frames[2].data()}));

  const Received reply = Receive();
  ASSERT_EQ(reply.Status, EFI_SUCCESS);
  EXPECT_EQ(reply.Protocol, 0x0806);
  EXPECT_THAT(
      Dissect({reply.Frame}, "-e eth.dst -e arp.opcode -e arp.src.hw_mac -e arp.src.proto_ipv4 -e arp.dst.proto_ipv4"),
      ::testing::ElementsAre("52:54:00:12:34:56,2,02:ac:00:00:00:01,10.64.0.1,10.64.1.7,"));
  // There is just one reply. The other two requests ask for the client's own address, and an
  // answer to them would tell the stack that another station already uses it.
  EXPECT_EQ(Receive().Status, EFI_NOT_READY);
}

TEST_F(PppoeLink, TcpSynsGetAnMssThatFitsTheSessionAndLargePacketsAreRefused) {
  // A session frame loses 8 of its 1500 payload bytes to the PPPoE and PPP headers, leaving 1492.
  // Without 40 bytes of IPv4 and TCP headers that is an MSS of 1452.
  Bytes syn = Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800, Ipv4(6, kClient, kRemote, TcpSyn(1460)));
  Bytes small = Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800, Ipv4(6, kClient, kRemote, TcpSyn(536)));
  ASSERT_EQ(SendWhole(syn), EFI_SUCCESS);
  ASSERT_EQ(SendWhole(small), EFI_SUCCESS);
  adapter_.Queue(Session(Ppp(0x0021, Ipv4(6, kRemote, kClient, TcpSyn(1460)))));
  const Received in = Receive();
  ASSERT_EQ(in.Status, EFI_SUCCESS);
  // 1460 is lowered to 1452 on the way out and on the way in, while 536 already fits and is kept.
  // Status 1 means a good checksum, so it has to be corrected along with the option.
  EXPECT_THAT(
      Dissect({adapter_.Wire()[0], adapter_.Wire()[1], in.Frame}, "-e tcp.options.mss_val -e tcp.checksum.status"),
      ::testing::ElementsAre("1452,1,", "536,1,", "1452,1,"));

  // 1465 bytes of text plus 8 of UDP and 20 of IPv4 make 1493, one more than the session carries.
  // The refused frame must leave the wire count at 2.
  Bytes large = Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800,
                         Ipv4(17, kClient, kRemote, Udp(std::string(1465, 'x'))));
  EXPECT_EQ(SendWhole(large), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(adapter_.Wire().size(), 2u);
}

TEST_F(PppoeLink, FramesInFlightAreBounded) {
  std::vector<Bytes> frames(
      9, Ethernet(kStranger, sim::net::SimulatedSnp::kMac, 0x0800, Ipv4(17, kClient, kRemote, Udp("n"))));
  // Eight frames may wait for completion. The ninth is refused with EFI_NOT_READY and goes through
  // once Completed() has collected the others, so a sender that never polls GetStatus comes to a
  // halt.
  for (size_t i = 0; i < 8; ++i) ASSERT_EQ(SendWhole(frames[i]), EFI_SUCCESS);
  EXPECT_EQ(SendWhole(frames[8]), EFI_NOT_READY);
  EXPECT_EQ(Completed().size(), 8u);
  EXPECT_EQ(SendWhole(frames[8]), EFI_SUCCESS);
}

}  // namespace
