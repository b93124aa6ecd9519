// The updater's PPPoE client against a scripted access concentrator on the
// simulated machine: discovery, LCP, PAP and CHAP, IPCP, the session-data
// record, the end of a connection, and hostile packets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "tests/update_ppp/concentrator.h"
#include "update/net/ppp/ppp_engine.h"
#include "update/net/pppoe/pppoe_client.h"

using line::Auth;
using line::Bytes;
using line::Concentrator;
using line::ConcentratorScript;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr UINT16 kDiscovery = 0x8863;
constexpr UINT16 kSession = 0x8864;

UINT16 Be16(const Bytes &f, size_t at) { return static_cast<UINT16>(f[at] << 8 | f[at + 1]); }

class PppoeClient : public FirmwareTest {
 protected:
  void SetUp() override {
    // The driver's image handle: the agent of its opens and the home of the
    // session-data record.
    constexpr EFI_GUID kImageMark = {0x5E5510E5, 0x1D1E, 0x4A4A, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(BS()->InstallProtocolInterface(&image_, &kImageMark, EFI_NATIVE_INTERFACE, nullptr), EFI_SUCCESS);
    RecordImageServices(image_, ST());
    gKelmPppoeProtocol.ImageHandle = image_;
  }

  void Connect(const ConcentratorScript &script) {
    line_ = std::make_unique<line::ScriptedLine>(Machine());
    peer_ = std::make_unique<Concentrator>(*line_, script);
    std::strncpy(config_.Login_Name, script.Account.c_str(), 40);
    std::strncpy(config_.Login_Password, script.Password.c_str(), 40);
    ASSERT_EQ(gKelmPppoeProtocol.PPPOEInit(&gKelmPppoeProtocol, line_->Adapter(), &service_, &config_), EFI_SUCCESS);
  }

  EFI_STATUS Discover() { return gKelmPppoeProtocol.Discovery(&gKelmPppoeProtocol, service_); }
  EFI_STATUS RunSession() { return gKelmPppoeProtocol.Session(&gKelmPppoeProtocol, service_, address_, dns_); }
  EFI_STATUS Stop() { return gKelmPppoeProtocol.Stop(&gKelmPppoeProtocol, service_); }

  std::vector<Bytes> ClientFrames(UINT16 type, int code = -1) const {
    std::vector<Bytes> out;
    for (const Bytes &f : line_->SentByClient())
      if (Be16(f, 12) == type && (code < 0 || f[15] == code)) out.push_back(f);
    return out;
  }

  // PPP packets (from Code on) the client sent with this protocol.
  std::vector<Bytes> ClientPpp(UINT16 protocol) const {
    std::vector<Bytes> out;
    for (const Bytes &f : ClientFrames(kSession))
      if (Be16(f, 20) == protocol) out.emplace_back(f.begin() + 22, f.begin() + 22 + Be16(f, 24));
    return out;
  }

  std::string Trace() {
    std::string all;
    for (const sim::DebugMessage &m : Machine().DebugMessages()) all += m.Text;
    return all;
  }

  // Lets the client's notifies run for a while.
  void Idle(UINT64 milliseconds) { BS()->Stall(milliseconds * 1000); }

  // Checks a capture of the wire with a real dissector.
  void ExpectDissectedCleanly(const std::string &name) {
    const std::string path = (std::filesystem::temp_directory_path() / (name + ".pcap")).string();
    line_->WritePcap(path);
    const std::string command = "tshark -r " + path + " -V 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;
    EXPECT_THAT(output, HasSubstr("PPP Link Control Protocol"));
    EXPECT_THAT(output, Not(HasSubstr("Malformed")));
    EXPECT_THAT(output, Not(HasSubstr("malformed")));
    std::filesystem::remove(path);
  }

  EFI_HANDLE image_ = nullptr;
  PppoeConfig config_{};
  PppoeService *service_ = nullptr;
  UINT8 address_[4] = {};
  UINT8 dns_[4] = {};
  std::unique_ptr<line::ScriptedLine> line_;
  std::unique_ptr<Concentrator> peer_;
};

TEST_F(PppoeClient, DiscoveryOffersBiosEchoesTheCookieAndIgnoresAForgedPads) {
  ConcentratorScript script;
  script.ForgedPadsFirst = true;
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);

  const auto padi = ClientFrames(kDiscovery, 0x09);
  const auto padr = ClientFrames(kDiscovery, 0x19);
  ASSERT_EQ(padi.size(), 1u);
  ASSERT_EQ(padr.size(), 1u);
  // Service-Name "BIOS", then Host-Uniq 1 in the processor's byte order.
  EXPECT_THAT(Bytes(padi[0].begin(), padi[0].begin() + 6), ElementsAreArray(pppoe::kBroadcast));
  EXPECT_THAT(Bytes(padi[0].begin() + 20, padi[0].end()),
              ElementsAreArray(Bytes{0x01, 0x01, 0x00, 0x04, 'B', 'I', 'O', 'S', 0x01, 0x03, 0x00, 0x04, 1, 0, 0, 0}));
  EXPECT_THAT(Bytes(padr[0].begin(), padr[0].begin() + 6), ElementsAreArray(Concentrator::kMac));
  EXPECT_THAT(Bytes(padr[0].begin() + 20, padr[0].end()),
              ElementsAreArray(Bytes{0x01, 0x01, 0x00, 0x04, 'B',  'I',  'O',  'S',  0x01, 0x03, 0x00, 0x04,
                                     2,    0,    0,    0,    0x01, 0x04, 0x00, 0x03, 0xC0, 0x0C, 0x1E}));
  // The forged PADS came first, from another MAC: the session is the real one.
  const UINT8 realSession[2] = {0x00, 0x42};
  EXPECT_THAT(service_->SessionInfo->SessionId, ElementsAreArray(realSession));
  EXPECT_THAT(Bytes(service_->SessionInfo->ServerAddress.Addr, service_->SessionInfo->ServerAddress.Addr + 6),
              ElementsAreArray(Concentrator::kMac));
  EXPECT_EQ(line_->Filter(), kSession);
}

TEST_F(PppoeClient, DiscoveryWithoutAConcentratorGivesUpAfterSixPadis) {
  ConcentratorScript script;
  script.AnswerDiscovery = false;
  Connect(script);
  const UINT64 start = Machine().Now();
  EXPECT_EQ(Discover(), EFI_UNSUPPORTED);
  EXPECT_EQ(ClientFrames(kDiscovery, 0x09).size(), 6u);
  EXPECT_EQ(static_cast<PppoeFailure>(service_->PPPOEFailure), PppoeFailure::Discovery);
  EXPECT_GE(Machine().Now() - start, 25'000'000u);  // five resends 0.5 s apart
}

struct SessionCase {
  const char *Name;
  Auth Authentication;
};

class PppoeSessions : public PppoeClient, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(PppoeSessions, OpenWithAnAddressADnsServerAndTheSessionRecord) {
  ConcentratorScript script;
  script.Authentication = GetParam().Authentication;
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  ASSERT_EQ(RunSession(), EFI_SUCCESS);

  EXPECT_THAT(address_, ElementsAreArray(Concentrator::kAssigned));
  EXPECT_THAT(dns_, ElementsAreArray(Concentrator::kDns1));

  // The first LCP request: MRU 1492 and the stored magic number, nothing else.
  ASSERT_FALSE(peer_->LcpRequests.empty());
  const UINT32 magic = service_->Ppp->Lcp->MagicNumber;
  ASSERT_NE(magic, 0u);
  EXPECT_THAT(
      peer_->LcpRequests[0],
      ElementsAreArray(Bytes{1, 4, 0x05, 0xD4, 5, 6, static_cast<UINT8>(magic >> 24), static_cast<UINT8>(magic >> 16),
                             static_cast<UINT8>(magic >> 8), static_cast<UINT8>(magic)}));
  // The first IPCP request asks for everything with 0.0.0.0; the next one
  // carries what the Nak offered.
  ASSERT_GE(peer_->IpcpRequests.size(), 2u);
  EXPECT_THAT(peer_->IpcpRequests[0],
              ElementsAreArray(Bytes{3, 6, 0, 0, 0, 0, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0}));
  EXPECT_THAT(peer_->IpcpRequests[1],
              ElementsAreArray(Bytes{3, 6, 10, 64, 1, 7, 129, 6, 192, 0, 2, 53, 131, 6, 192, 0, 2, 54}));

  if (GetParam().Authentication == Auth::Pap) {
    ASSERT_TRUE(peer_->PapRequest.has_value());
    EXPECT_THAT(*peer_->PapRequest, ElementsAreArray(Bytes{8,   'u', 's', 'e', 'r', '@', 'i', 's', 'p', 11, 's',
                                                           '3', 'c', 'r', 'e', 't', '-', 'p', 'a', 's', 's'}));
  }
  if (GetParam().Authentication == Auth::Chap) {
    ASSERT_TRUE(peer_->ChapResponse.has_value());
    EXPECT_EQ(peer_->ChapResponse->size(), 1u + 16u + 8u);  // the concentrator checked the digest
    EXPECT_EQ(Bytes(peer_->ChapResponse->begin() + 17, peer_->ChapResponse->end()),
              (Bytes{'u', 's', 'e', 'r', '@', 'i', 's', 'p'}));
  }

  KelmPppoeData *data = nullptr;
  ASSERT_EQ(BS()->LocateProtocol(&gKelmPppoeDataGuid, nullptr, reinterpret_cast<void **>(&data)), EFI_SUCCESS);
  const auto *raw = reinterpret_cast<const UINT8 *>(data);
  EXPECT_THAT(Bytes(raw, raw + 13),
              ElementsAreArray(Bytes{1, 0x52, 0x54, 0x00, 0x12, 0x34, 0x56, 0x02, 0xAC, 0, 0, 0, 1}));
  EXPECT_THAT(Bytes(raw + 14, raw + 22), ElementsAreArray(Bytes{0x64, 0x88, 0x11, 0x00, 0x00, 0x42, 0x21, 0x00}));

  // The password is in no trace line, neither as text nor as a dump.
  const std::string trace = Trace();
  EXPECT_THAT(trace, Not(HasSubstr("s3cret")));
  EXPECT_THAT(trace, Not(HasSubstr("73 33 63 72")));
  EXPECT_THAT(Bytes(service_->Ppp->Pap->Password, service_->Ppp->Pap->Password + 40), ::testing::Each(0));
  EXPECT_THAT(Bytes(service_->Ppp->Chap->Password, service_->Ppp->Chap->Password + 40), ::testing::Each(0));

  EXPECT_EQ(Stop(), EFI_SUCCESS);
  EXPECT_EQ(data->Active, 0);
  EXPECT_EQ(peer_->Padts, 1);
  EXPECT_EQ(peer_->PadtSession, Concentrator::kSessionId);
  ExpectDissectedCleanly(std::string("pppoe_") + GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Authentication, PppoeSessions,
                         ::testing::Values(SessionCase{"none", Auth::None}, SessionCase{"pap", Auth::Pap},
                                           SessionCase{"chap", Auth::Chap}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PppoeClient, AnUnansweredLcpRequestIsSentAgain) {
  ConcentratorScript script;
  script.DropFirstLcpRequest = true;
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  ASSERT_EQ(RunSession(), EFI_SUCCESS);
  ASSERT_GE(peer_->LcpRequests.size(), 2u);
  EXPECT_EQ(peer_->LcpRequests[0], peer_->LcpRequests[1]);
}

TEST_F(PppoeClient, RejectedDnsOptionsAreLeftOutOfTheNextRequest) {
  ConcentratorScript script;
  script.RejectDns = true;
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  ASSERT_EQ(RunSession(), EFI_SUCCESS);
  ASSERT_GE(peer_->IpcpRequests.size(), 2u);
  EXPECT_THAT(peer_->IpcpRequests[1], ElementsAreArray(Bytes{3, 6, 0, 0, 0, 0}));
  EXPECT_THAT(address_, ElementsAreArray(Concentrator::kAssigned));
  EXPECT_THAT(dns_, ElementsAreArray(Bytes{0, 0, 0, 0}));  // the updater falls back to its own resolver
}

struct RefusalCase {
  const char *Name;
  Auth Authentication;
  PppoeFailure Failure;
};

class PppoeRefusals : public PppoeClient, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PppoeRefusals, AWrongPasswordEndsTheSessionWithItsFailureCode) {
  ConcentratorScript script;
  script.Authentication = GetParam().Authentication;
  script.Password = "wrong";
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  EXPECT_EQ(RunSession(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(static_cast<PppoeFailure>(service_->PPPOEFailure), GetParam().Failure);
  EXPECT_TRUE(peer_->IpcpRequests.empty());
}

INSTANTIATE_TEST_SUITE_P(Authentication, PppoeRefusals,
                         ::testing::Values(RefusalCase{"pap", Auth::Pap, PppoeFailure::Pap},
                                           RefusalCase{"chap", Auth::Chap, PppoeFailure::Chap}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PppoeClient, ChapWithAnotherAlgorithmIsNakedWithMd5) {
  ConcentratorScript script;
  script.Authentication = Auth::Chap;
  script.ChapAlgorithm = 0x80;
  Connect(script);
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  EXPECT_NE(RunSession(), EFI_SUCCESS);
  bool naked = false;
  for (const Bytes &p : peer_->LcpReplies)
    if (p[0] == 3) naked = naked || Bytes(p.begin() + 4, p.end()) == Bytes{3, 5, 0xC2, 0x23, 5};
  EXPECT_TRUE(naked);
}

// Packets a hostile or broken peer may send once the link is open: each is
// dropped unanswered and nothing is read or written out of bounds.
TEST_F(PppoeClient, MalformedAndOversizedPacketsAreDropped) {
  Connect(ConcentratorScript{});
  ASSERT_EQ(Discover(), EFI_SUCCESS);
  ASSERT_EQ(RunSession(), EFI_SUCCESS);

  Bytes manyShortAuth = {1, 0x55, 0, 0};
  for (int i = 0; i < 400; ++i) manyShortAuth.insert(manyShortAuth.end(), {3, 2});
  const struct {
    const char *What;
    UINT16 Protocol;
    Bytes Packet;
  } cases[] = {
      {"2-byte authentication options", 0xC021, manyShortAuth},
      {"option of length 0", 0xC021, {1, 0x56, 0, 8, 1, 0, 0, 0}},
      {"option running past the packet", 0xC021, {1, 0x57, 0, 8, 1, 8, 5, 0xD4}},
      {"MRU option of 3 bytes", 0xC021, {1, 0x58, 0, 7, 1, 3, 5}},
      {"Length past the frame", 0xC021, {1, 0x59, 0x05, 0xDC, 1, 4, 5, 0xD4}},
      {"Length below the header", 0xC021, {1, 0x5A, 0, 2}},
      {"IPCP address of 4 bytes", 0x8021, {1, 0x5B, 0, 8, 3, 4, 10, 64}},
      {"CHAP Value-Size past the end", 0xC223, {1, 0x5C, 0, 8, 200, 1, 2, 3}},
  };
  for (const auto &c : cases) {
    const size_t before = line_->SentByClient().size();
    peer_->SendPpp(c.Protocol, c.Packet);
    Idle(20);
    EXPECT_EQ(line_->SentByClient().size(), before) << c.What;
  }
  EXPECT_EQ(static_cast<ppp::State>(service_->Ppp->Lcp->LCPCurrentState), ppp::State::Opened);
}

TEST_F(PppoeClient, SessionBeforeDiscoveryIsNotReady) {
  Connect(ConcentratorScript{});
  EXPECT_EQ(RunSession(), EFI_NOT_READY);
  EXPECT_TRUE(line_->SentByClient().empty());
}

}  // namespace
