// The HTTP request text and the response reader, segment by segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pool.h"
#include "platform/services.h"
#include "tests/firmware/firmware_test.h"
#include "update/net/http_message.h"

namespace {

class HttpMessage : public FirmwareTest {
 protected:
  HttpMessage() {
    // Each test's own machine, also after another test's.
    gImageHandle = machine_.FirmwareImage();
    gST = ST();
    gBS = BS();
    gRT = RT();
  }
};

std::string Request(const char *path) {
  CHAR8 out[kHttpRequestLimit] = {};
  return ComposeGetRequest("update.example.com", path, out) == 0 ? std::string("(refused)") : std::string(out);
}

TEST_F(HttpMessage, RequestAsksForTheUnencodedPath) {
  EXPECT_EQ(Request("/pub/idx/board file.idx"),
            "GET /pub/idx/board%20file.idx HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
            "Host: update.example.com\r\nConnection: Keep-Alive\r\n\r\n");
  for (const char *bad : {"/a\r\nX-Injected: 1", "/a\tb", "relative/path", "/\x7F"})
    EXPECT_EQ(Request(bad), "(refused)");
  EXPECT_EQ(Request(("/" + std::string(127, 'a')).c_str()), "(refused)");
}

struct Outcome {
  HttpResponse::State State;
  std::string Body;
};

Outcome Receive(const std::vector<std::string> &segments) {
  HttpResponse response;
  for (const std::string &s : segments)
    response.Feed(std::span<const UINT8>(reinterpret_cast<const UINT8 *>(s.data()), s.size()));
  Outcome o{response.Current(), ""};
  if (UINT8 *body = response.TakeBody()) {
    o.Body.assign(reinterpret_cast<char *>(body), response.Total());
    FreePool(body);
  }
  return o;
}

TEST_F(HttpMessage, ResponseCases) {
  using S = HttpResponse::State;
  const std::string ok = "HTTP/1.1 200 OK\r\nServer: nginx\r\n";
  struct Case {
    const char *Name;
    std::vector<std::string> Segments;
    S State;
    std::string Body;
  };
  const std::vector<Case> cases = {
      {"headers and body in one segment", {ok + "Content-Length: 5\r\n\r\nhello"}, S::Done, "hello"},
      {"headers split over segments", {"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 3\r\n", "\r\nab", "c"}, S::Done, "abc"},
      {"name in any case", {ok + "content-length: 2\r\n\r\nhi"}, S::Done, "hi"},
      {"more than announced is dropped", {ok + "Content-Length: 2\r\n\r\nhiEXTRA"}, S::Done, "hi"},
      {"short body waits", {ok + "Content-Length: 10\r\n\r\nhello"}, S::Body, ""},
      {"404", {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"}, S::Failed, ""},
      {"301 is not followed", {"HTTP/1.1 301 Moved\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"}, S::Failed, ""},
      {"no length", {ok + "\r\nbody"}, S::Failed, ""},
      {"zero length", {ok + "Content-Length: 0\r\n\r\n"}, S::Failed, ""},
      {"name only inside another header", {ok + "X-Content-Length: 4\r\n\r\nbody"}, S::Failed, ""},
      {"conflicting lengths", {ok + "Content-Length: 4\r\nContent-Length: 5\r\n\r\nbody"}, S::Failed, ""},
      {"not HTTP", {"SSH-2.0-x\r\n\r\n"}, S::Failed, ""},
      {"oversized headers", {ok + std::string(kHttpHeaderLimit, 'x')}, S::Failed, ""},
      {"length beyond the limit", {ok + "Content-Length: 99999999999\r\n\r\n"}, S::Failed, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    const Outcome o = Receive(c.Segments);
    EXPECT_EQ(o.State, c.State);
    EXPECT_EQ(o.Body, c.Body);
  }
}

}  // namespace
