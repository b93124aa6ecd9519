// The DNS client against a scripted resolver: what it asks, which replies
// give an address, and how lost, forged, cut and oversized replies end.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

#include "tests/update_net/net_test.h"
#include "update/net/dns_client.h"

namespace {

using sim::net::Delivery;

constexpr UINT64 kSecond = 10'000'000;

// Records in the form resolvers send them: owner names as pointers to the
// question (0xC00C) or to an earlier target, class IN, TTL 300.

struct Reply {
  UINT16 Flags = 0x8180;  // response, recursion desired and available
  UINT16 Questions = 1;
  UINT16 Answers = 0;
  std::vector<UINT8> Records;
  bool CopyQuestion = true;
  int IdDelta = 0;
};

std::vector<UINT8> Encode(std::span<const UINT8> query, const Reply &r) {
  std::vector<UINT8> out(query.begin(), query.begin() + 12);
  const UINT16 id = static_cast<UINT16>(((query[0] << 8) | query[1]) + r.IdDelta);
  out[0] = id >> 8, out[1] = id & 0xFF;
  out[2] = r.Flags >> 8, out[3] = r.Flags & 0xFF;
  out[4] = r.Questions >> 8, out[5] = r.Questions & 0xFF;
  out[6] = r.Answers >> 8, out[7] = r.Answers & 0xFF;
  if (r.CopyQuestion) out.insert(out.end(), query.begin() + 12, query.end());
  out.insert(out.end(), r.Records.begin(), r.Records.end());
  return out;
}

std::vector<UINT8> ARecord(std::vector<UINT8> owner, std::array<UINT8, 4> address) {
  std::vector<UINT8> r = std::move(owner);
  r.insert(r.end(), {0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x04});
  r.insert(r.end(), address.begin(), address.end());
  return r;
}

std::vector<UINT8> operator+(std::vector<UINT8> a, const std::vector<UINT8> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<UINT8> kQuestionName = {0xC0, 0x0C};

class DnsClient : public NetTest {
 protected:
  void SetUp() override {
    gDnsStationAddress = {{192, 0, 2, 10}};
    gDnsServerAddress = {{192, 0, 2, 53}};
    gKelmDnsProtocol.ImageHandle = Image();
  }
  void TearDown() override {
    EXPECT_EQ(Nic().LiveChildren(), 0u);
    EXPECT_EQ(Nic().PendingTokens(), 0u);
    EXPECT_EQ(Nic().UnrecycledReceives(), 0u);
    NetTest::TearDown();
  }

  // One lookup attempt on a fresh session, as the connection flow makes it.
  EFI_STATUS Lookup(const char *host, IpInfo *routes = nullptr) {
    DnsSession *session = nullptr;
    UINT8 mask[4] = {255, 255, 255, 0};
    EFI_STATUS status = gKelmDnsProtocol.DNSInit(&gKelmDnsProtocol, &session, mask);
    if (EFI_ERROR(status)) return status;
    status = gKelmDnsProtocol.DNSConnect(&gKelmDnsProtocol, Nic().Handle(), routes, session);
    if (!EFI_ERROR(status)) status = gKelmDnsProtocol.GetIPbyName(&gKelmDnsProtocol, session, const_cast<char *>(host));
    DNSFreeSession(session);
    return status;
  }

  void AnswerWith(std::function<std::vector<Delivery>(std::span<const UINT8>)> answer) {
    Nic().Udp().Answer = std::move(answer);
  }
  void AnswerWith(const Reply &reply) {
    AnswerWith([reply](std::span<const UINT8> q) { return std::vector<Delivery>{sim::net::Bytes(Encode(q, reply))}; });
  }
};

TEST_F(DnsClient, SendsOneRecursiveAQueryToPort53) {
  AnswerWith(Reply{.Answers = 1, .Records = ARecord(kQuestionName, {192, 0, 2, 80})});
  ASSERT_EQ(Lookup("update.example.com"), EFI_SUCCESS);
  ASSERT_EQ(Nic().Udp().Sent.size(), 1u);
  const std::vector<UINT8> &q = Nic().Udp().Sent[0];
  // RFC 1035 section 4.1: header, QNAME as length-prefixed labels, QTYPE A, QCLASS IN.
  const std::vector<UINT8> expected = {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 6,   'u',
                                       'p',  'd',  'a',  't',  'e',  7,    'e',  'x',  'a',  'm',  'p', 'l',
                                       'e',  3,    'c',  'o',  'm',  0,    0x00, 0x01, 0x00, 0x01};
  ASSERT_EQ(q.size(), expected.size() + 2);
  EXPECT_EQ(std::vector<UINT8>(q.begin() + 2, q.end()), expected);
  const EFI_UDP4_CONFIG_DATA &config = Nic().Udp().Configurations.at(0);
  EXPECT_EQ(config.RemotePort, 53);
  EXPECT_EQ(std::memcmp(config.RemoteAddress.Addr, gDnsServerAddress.Addr, 4), 0);
  EXPECT_EQ(std::memcmp(config.StationAddress.Addr, gDnsStationAddress.Addr, 4), 0);
  const UINT8 resolved[4] = {192, 0, 2, 80};
  EXPECT_EQ(std::memcmp(gServerAddress.Addr, resolved, 4), 0);
}

TEST_F(DnsClient, RefusesNamesThatDoNotFitAQuery) {
  const std::string longLabel = std::string(32, 'a') + ".example.com";
  for (const char *host : {"", "update..example.com", longLabel.c_str(), ".example.com"}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(Lookup(host), EFI_INVALID_PARAMETER);
  }
  EXPECT_TRUE(Nic().Udp().Sent.empty());
}

TEST_F(DnsClient, ReplyChecks) {
  // The target of the CNAME is a name of its own, "cdn.example.net.", then
  // the A record's owner points back at it (offset 12 + 20 + 4 + 12 = 48).
  const std::vector<UINT8> cname = {0xC0, 0x0C, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C,
                                    0x00, 0x11, 0x03, 'c',  'd',  'n',  0x07, 'e',  'x',  'a',
                                    'm',  'p',  'l',  'e',  0x03, 'n',  'e',  't',  0x00};
  const std::vector<UINT8> toTarget = {0xC0, 48};
  const std::vector<UINT8> spelledOut = {6,   'u', 'p', 'd', 'a', 't', 'e', 7,   'e', 'x',
                                         'a', 'm', 'p', 'l', 'e', 3,   'c', 'o', 'm', 0};
  std::vector<UINT8> longData = {0xC0, 0x0C, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x80};  // TXT
  longData.resize(longData.size() + 0x80, 'x');
  std::vector<UINT8> aOfSixteen = {0xC0, 0x0C, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x10};
  aOfSixteen.resize(aOfSixteen.size() + 16, 7);
  std::vector<UINT8> typeLowByte = ARecord(kQuestionName, {10, 0, 0, 1});
  typeLowByte[2] = 0x01;  // TYPE 0x0101
  std::vector<UINT8> classLowByte = ARecord(kQuestionName, {10, 0, 0, 2});
  classLowByte[4] = 0x01;  // CLASS 0x0101
  std::vector<UINT8> cut = ARecord(kQuestionName, {10, 0, 0, 3});
  cut.resize(cut.size() - 2);

  struct Case {
    const char *Name;
    Reply R;
    EFI_STATUS Status;
    std::array<UINT8, 4> Address;
  };
  const std::array<UINT8, 4> none = {0, 0, 0, 0};
  const std::vector<Case> cases = {
      {"CNAME chain then A",
       {.Answers = 2, .Records = cname + ARecord(toTarget, {198, 51, 100, 7})},
       EFI_SUCCESS,
       {198, 51, 100, 7}},
      {"owner name spelled out",
       {.Answers = 1, .Records = ARecord(spelledOut, {192, 0, 2, 81})},
       EFI_SUCCESS,
       {192, 0, 2, 81}},
      {"long record skipped",
       {.Answers = 2, .Records = longData + ARecord(kQuestionName, {192, 0, 2, 82})},
       EFI_SUCCESS,
       {192, 0, 2, 82}},
      {"no answers", {.Answers = 0}, EFI_NOT_FOUND, none},
      {"A of 16 bytes is no address", {.Answers = 1, .Records = aOfSixteen}, EFI_NOT_FOUND, none},
      {"TYPE by low byte", {.Answers = 1, .Records = typeLowByte}, EFI_NOT_FOUND, none},
      {"CLASS by low byte", {.Answers = 1, .Records = classLowByte}, EFI_NOT_FOUND, none},
      {"answer count above 255",
       {.Answers = 0x0100, .Records = ARecord(kQuestionName, {10, 0, 0, 4})},
       EFI_SUCCESS,
       {10, 0, 0, 4}},
      {"other transaction",
       {.Answers = 1, .Records = ARecord(kQuestionName, {10, 0, 0, 5}), .IdDelta = 1},
       EFI_PROTOCOL_ERROR,
       none},
      {"a query, not a reply",
       {.Flags = 0x0100, .Answers = 1, .Records = ARecord(kQuestionName, {10, 0, 0, 6})},
       EFI_PROTOCOL_ERROR,
       none},
      {"name error",
       {.Flags = 0x8183, .Answers = 1, .Records = ARecord(kQuestionName, {10, 0, 0, 7})},
       EFI_PROTOCOL_ERROR,
       none},
      {"two questions", {.Questions = 2, .Answers = 0}, EFI_PROTOCOL_ERROR, none},
      {"question missing", {.Answers = 0, .CopyQuestion = false}, EFI_PROTOCOL_ERROR, none},
      {"answer cut short", {.Answers = 1, .Records = cut}, EFI_PROTOCOL_ERROR, none},
      {"owner of a reserved label kind",
       {.Answers = 1, .Records = ARecord({0x40, 'x', 0}, {10, 0, 0, 8})},
       EFI_PROTOCOL_ERROR,
       none},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    gServerAddress = {};
    AnswerWith(c.R);
    EXPECT_EQ(Lookup("update.example.com"), c.Status);
    EXPECT_EQ(std::memcmp(gServerAddress.Addr, c.Address.data(), 4), 0);
  }
}

TEST_F(DnsClient, QuestionOfOtherTypeOrNameIsRefused) {
  const std::vector<std::pair<const char *, std::function<void(std::vector<UINT8> &)>>> forgeries = {
      {"QTYPE 0x0101", [](std::vector<UINT8> &r) { r[r.size() - 4] = 0x01; }},
      {"QCLASS 0x0101", [](std::vector<UINT8> &r) { r[r.size() - 2] = 0x01; }},
      {"other name", [](std::vector<UINT8> &r) { r[13] = 'x'; }},
  };
  for (const auto &forgery : forgeries) {
    SCOPED_TRACE(forgery.first);
    AnswerWith([forge = forgery.second](std::span<const UINT8> q) {
      std::vector<UINT8> reply = Encode(q, Reply{.Answers = 0});
      forge(reply);
      return std::vector<Delivery>{sim::net::Bytes(reply + ARecord(kQuestionName, {10, 0, 0, 9}))};
    });
    EXPECT_EQ(Lookup("update.example.com"), EFI_PROTOCOL_ERROR);
  }
}

TEST_F(DnsClient, SilentServerTimesOutAndTheNextAttemptStartsAfresh) {
  AnswerWith([](std::span<const UINT8>) { return std::vector<Delivery>{}; });
  const UINT64 start = Machine().Now();
  EXPECT_EQ(Lookup("update.example.com"), EFI_TIMEOUT);
  const UINT64 waited = Machine().Now() - start;
  EXPECT_GE(waited, 10 * kSecond);
  EXPECT_LT(waited, 11 * kSecond);
  // An answer that takes 9 s on the next attempt still counts: no expiry of
  // the first wait is left over.
  AnswerWith([](std::span<const UINT8> q) {
    return std::vector<Delivery>{sim::net::Bytes(
        Encode(q, Reply{.Answers = 1, .Records = ARecord(kQuestionName, {192, 0, 2, 90})}), 9 * kSecond)};
  });
  EXPECT_EQ(Lookup("update.example.com"), EFI_SUCCESS);
  EXPECT_EQ(gServerAddress.Addr[3], 90);
}

TEST_F(DnsClient, RepeatedAndOversizedDatagrams) {
  AnswerWith([](std::span<const UINT8> q) {
    std::vector<UINT8> reply = Encode(q, Reply{.Answers = 1, .Records = ARecord(kQuestionName, {192, 0, 2, 91})});
    return std::vector<Delivery>{sim::net::Bytes(reply), sim::net::Bytes(reply)};
  });
  EXPECT_EQ(Lookup("update.example.com"), EFI_SUCCESS);
  EXPECT_EQ(gServerAddress.Addr[3], 91);

  AnswerWith([](std::span<const UINT8> q) {
    std::vector<UINT8> reply = Encode(q, Reply{.Answers = 1, .Records = ARecord(kQuestionName, {192, 0, 2, 92})});
    reply.resize(600, 0);
    return std::vector<Delivery>{sim::net::Bytes(reply)};
  });
  gServerAddress = {};
  EXPECT_EQ(Lookup("update.example.com"), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(gServerAddress.Addr[3], 0);
}

TEST_F(DnsClient, AddsOnlyRoutesWithAGateway) {
  EFI_IP4_ROUTE_TABLE table[] = {{{{192, 0, 2, 0}}, {{255, 255, 255, 0}}, {{0, 0, 0, 0}}},
                                 {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  IpInfo routes{{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 2, table};
  AnswerWith(Reply{.Answers = 1, .Records = ARecord(kQuestionName, {192, 0, 2, 80})});
  ASSERT_EQ(Lookup("update.example.com", &routes), EFI_SUCCESS);
  ASSERT_EQ(Nic().Udp().Routes.size(), 1u);
  EXPECT_EQ(Nic().Udp().Routes[0].GatewayAddress.Addr[3], 1);
}

}  // namespace
