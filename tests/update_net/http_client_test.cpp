// The HTTP client against a scripted web server: the requests it sends,
// how responses of every shape end, the keep-alive connection that the
// server drops, and the download with its unpacking and USB copy.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/firmware/file_volume.h"
#include "tests/update_net/http_test_support.h"
#include "tests/update_net/net_test.h"
#include "update/net/http_client.h"

namespace {

using sim::net::Delivery;
constexpr UINT64 kSecond = 10'000'000;
char kHost[] = "update.example.com";

class HttpClient : public NetTest {
 protected:
  void SetUp() override {
    gServerAddress = {{192, 0, 2, 80}};
    gKelmHttpProtocol.ImageHandle = Image();
    UINT8 station[4] = {192, 0, 2, 10}, mask[4] = {255, 255, 255, 0};
    ASSERT_EQ(gKelmHttpProtocol.HTTPInit(&gKelmHttpProtocol, &session_, station, mask), EFI_SUCCESS);
    gKelmDownloadProtocol.Session = session_;
  }
  void TearDown() override {
    HTTPFreeSession(session_);
    gKelmDownloadProtocol.Session = nullptr;
    EXPECT_EQ(Nic().LiveChildren(), 0u);
    EXPECT_EQ(Nic().PendingTokens(), 0u);
    EXPECT_EQ(gDownloadTotal, 0u);
    EXPECT_EQ(gDownloadReceived, 0u);
    NetTest::TearDown();
  }
  EFI_STATUS Connect() { return gKelmHttpProtocol.HTTPConnect(&gKelmHttpProtocol, Nic().Handle(), &routes_, session_); }
  void Serve(const std::vector<Delivery> &deliveries) {
    Nic().Tcp().Answer = [deliveries](const std::string &) { return deliveries; };
  }
  // Downloads without unpacking; the body is the session's ZipBuffer.
  EFI_STATUS Fetch(const char *path = "/pub/board/B6101.zip") {
    return gKelmDownloadProtocol.Download_File(&gKelmDownloadProtocol, kHost, const_cast<char *>(path), FALSE, FALSE,
                                               nullptr, nullptr);
  }
  std::string Body() const { return std::string(static_cast<const char *>(session_->ZipBuffer), session_->ZipSize); }

  EFI_IP4_ROUTE_TABLE table_[1] = {{{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{192, 0, 2, 1}}}};
  IpInfo routes_{{{192, 0, 2, 10}}, {{255, 255, 255, 0}}, 1, table_};
  HttpSession *session_ = nullptr;
};

TEST_F(HttpClient, ConnectsToPort80AndFetchesTheIndex) {
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  const EFI_TCP4_CONFIG_DATA &config = Nic().Tcp().Configurations.at(0);
  EXPECT_EQ(config.AccessPoint.RemotePort, 80);
  EXPECT_EQ(config.AccessPoint.RemoteAddress.Addr[3], 80);
  EXPECT_EQ(config.AccessPoint.StationAddress.Addr[3], 10);
  EXPECT_TRUE(config.AccessPoint.ActiveFlag);

  const std::string index = AsText(ReadFixture("board.idx"));
  // Headers with the first body bytes, then the rest in two segments.
  const std::string response = OkResponse(index);
  const size_t split = response.find("\r\n\r\n") + 10;
  Serve({sim::net::Bytes(response.substr(0, split)), sim::net::Bytes(response.substr(split, 50), kSecond),
         sim::net::Bytes(response.substr(split + 50), 2 * kSecond)});
  char path[] = "/pub/board/board.idx";
  ASSERT_EQ(gKelmHttpProtocol.GET_Idx(&gKelmHttpProtocol, session_, kHost, path), EFI_SUCCESS);
  EXPECT_EQ(Nic().Tcp().Requests.at(0),
            "GET /pub/board/board.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
            "Host: update.example.com\r\nConnection: Keep-Alive\r\n\r\n");
  ASSERT_EQ(session_->IndexCount, 2u);
  EXPECT_EQ(session_->IndexRecords[0].Version, 6101u);
}

TEST_F(HttpClient, ResponsesOfEveryShape) {
  const std::string body(10000, 'z');
  const std::string ok = OkResponse(body);
  const size_t headerEnd = ok.find("\r\n\r\n") + 4;
  struct Case {
    const char *Name;
    std::vector<Delivery> Deliveries;
    EFI_STATUS Status;
  };
  const std::vector<Case> cases = {
      {"one segment larger than a receive", {sim::net::Bytes(ok)}, EFI_SUCCESS},
      {"header cut inside the length",
       {sim::net::Bytes(ok.substr(0, 70)), sim::net::Bytes(ok.substr(70))},
       EFI_SUCCESS},
      {"length name in lower case", {sim::net::Bytes(OkResponse(body, "content-length"))}, EFI_SUCCESS},
      {"more than announced is dropped", {sim::net::Bytes(ok + "trailing bytes")}, EFI_SUCCESS},
      {"not found", {sim::net::Bytes("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")}, kHttpFailed},
      {"forged status line", {sim::net::Bytes("HTTP/1.1 2OO OK\r\nContent-Length: 4\r\n\r\nzzzz")}, kHttpFailed},
      {"no length", {sim::net::Bytes("HTTP/1.1 200 OK\r\n\r\n" + body)}, kHttpFailed},
      {"length 0", {sim::net::Bytes("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")}, kHttpFailed},
      {"length inside another header",
       {sim::net::Bytes("HTTP/1.1 200 OK\r\nX-Content-Length: 4\r\n\r\nzzzz")},
       kHttpFailed},
      {"headers without end", {sim::net::Bytes("HTTP/1.1 200 OK\r\n" + std::string(9000, 'h'))}, EFI_BAD_BUFFER_SIZE},
      {"body cut by the server", {sim::net::Bytes(ok.substr(0, headerEnd + 5000)), sim::net::Fin()}, EFI_END_OF_FILE},
      {"body stalls", {sim::net::Bytes(ok.substr(0, headerEnd + 5000))}, EFI_TIMEOUT},
      {"nothing at all", {}, EFI_TIMEOUT},
  };
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Serve(c.Deliveries);
    const EFI_STATUS status = Fetch();
    EXPECT_EQ(status, c.Status);
    if (status == EFI_SUCCESS) {
      EXPECT_EQ(Body(), body);
    } else {
      EXPECT_EQ(session_->ZipBuffer, nullptr);
      EXPECT_EQ(session_->ZipSize, 0u);
    }
    // Each case on a connection of its own.
    TCPCloseInstance(Image(), session_->Channel);
    ASSERT_EQ(Connect(), EFI_SUCCESS);
  }
}

TEST_F(HttpClient, WaitsOfAStalledBodyAreBounded) {
  const std::string ok = OkResponse(std::string(8000, 'z'));
  Serve({sim::net::Bytes(ok.substr(0, 4000)), sim::net::Bytes(ok.substr(4000, 10), 9 * kSecond)});
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  const UINT64 start = Machine().Now();
  EXPECT_EQ(Fetch(), EFI_TIMEOUT);
  // A segment 9 s after the last resets the wait; then 10 s of silence end it.
  const UINT64 waited = Machine().Now() - start;
  EXPECT_GE(waited, 19 * kSecond);
  EXPECT_LT(waited, 20 * kSecond);
}

TEST_F(HttpClient, IdleConnectionClosedByTheServerIsOpenedOnceMore) {
  const std::string body = "archive bytes";
  Serve({sim::net::Bytes(OkResponse(body))});
  Nic().Tcp().IdleClose = 75 * kSecond;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  ASSERT_EQ(Fetch(), EFI_SUCCESS);
  // The user reads the release notes for a while.
  Machine().AdvanceTime(80 * kSecond);
  ASSERT_EQ(Fetch(), EFI_SUCCESS);
  EXPECT_EQ(Body(), body);
  EXPECT_EQ(Nic().Tcp().Connections, 2u);
  EXPECT_EQ(Nic().Tcp().Requests.size(), 2u);
}

TEST_F(HttpClient, ServerThatClosesBeforeAnsweringGetsOneMoreTry) {
  int requests = 0;
  Nic().Tcp().Answer = [&requests](const std::string &) {
    return ++requests == 1 ? std::vector<Delivery>{sim::net::Fin()}
                           : std::vector<Delivery>{sim::net::Bytes(OkResponse("second"))};
  };
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  ASSERT_EQ(Fetch(), EFI_SUCCESS);
  EXPECT_EQ(Body(), "second");

  // Only once: a server that always hangs up ends the download.
  Serve({sim::net::Fin()});
  const size_t before = Nic().Tcp().Requests.size();
  EXPECT_EQ(Fetch(), EFI_CONNECTION_FIN);
  EXPECT_EQ(Nic().Tcp().Requests.size(), before + 2);
}

TEST_F(HttpClient, ConnectFailuresLeaveNoChannel) {
  for (std::optional<EFI_STATUS> result : {std::optional<EFI_STATUS>(EFI_TIMEOUT), std::optional<EFI_STATUS>()}) {
    Nic().Tcp().ConnectStatus = result;
    EXPECT_NE(Connect(), EFI_SUCCESS);
    EXPECT_EQ(Nic().LiveChildren(), 0u);
  }
}

TEST_F(HttpClient, RefusedPathsSendNothing) {
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  const std::string tooLong = "/" + std::string(127, 'a');
  for (const char *path : {"relative.zip", tooLong.c_str(), "/a\r\nHost: evil"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Fetch(path), path == tooLong.c_str() ? EFI_INVALID_PARAMETER : kHttpFailed);
  }
  EXPECT_TRUE(Nic().Tcp().Requests.empty());
}

TEST_F(HttpClient, DownloadUnpacksAndCopiesTheCapsuleToUsbVolumesOnly) {
  sim::FileVolume stick(Machine(), sim::UsbVolumePath());
  sim::FileVolume behindHub(Machine(), sim::UsbVolumePath(1));
  sim::FileVolume disk(Machine(), sim::SataVolumePath());
  const std::vector<UINT8> capsule = ReadFixture("board.cap");
  Serve({sim::net::Bytes(OkResponse(AsText(ReadFixture("deflated.zip"))))});
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  void *image = nullptr;
  UINTN size = 0;
  char path[] = "/pub/board/B6101.zip";
  ASSERT_EQ(gKelmDownloadProtocol.Download_File(&gKelmDownloadProtocol, kHost, path, TRUE, TRUE, &image, &size),
            EFI_SUCCESS);
  ASSERT_EQ(size, capsule.size());
  EXPECT_EQ(std::memcmp(image, capsule.data(), size), 0);
  // The entry "fw/BOARD.CAP" is written under its last component.
  for (sim::FileVolume *usb : {&stick, &behindHub}) {
    ASSERT_EQ(usb->Files().count(u"BOARD.CAP"), 1u);
    EXPECT_EQ(usb->Files()[u"BOARD.CAP"], capsule);
    EXPECT_EQ(usb->OpenFiles(), 0u);
  }
  EXPECT_TRUE(disk.Files().empty());
  UINT64 total = 1, received = 1;
  EXPECT_EQ(gKelmDownloadProtocol.GetProgress(&gKelmDownloadProtocol, &total, &received), EFI_SUCCESS);
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(received, 0u);
}

TEST(ParseIPv4, DottedDecimal) {
  struct Case {
    const char16_t *Text;
    std::array<UINT8, 4> Out;
  };
  const std::array<UINT8, 4> untouched = {9, 9, 9, 9};
  const Case cases[] = {
      {u"192.168.001.010", {192, 168, 1, 10}},
      {u" \t10.0.0.1\r\n", {10, 0, 0, 1}},
      {u"255.255.255.255", {255, 255, 255, 255}},
      {u"1.2.3", untouched},
      {u"256.1.1.1", untouched},
      {u"1.2.3.4x", untouched},
      {u"1..2.3", untouched},
      {u"1.2.3.", untouched},
      {u"", untouched},
      {u"   ", untouched},
      {u"1.2.3.4.5", untouched},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Text, c.Text + std::char_traits<char16_t>::length(c.Text)));
    UINT8 out[4] = {9, 9, 9, 9};
    EXPECT_EQ(gKelmHttpProtocol.ParseIPv4(reinterpret_cast<CHAR16 *>(const_cast<char16_t *>(c.Text)), out),
              EFI_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(out, out + 4), std::vector<UINT8>(c.Out.begin(), c.Out.end()));
  }
}

}  // namespace
