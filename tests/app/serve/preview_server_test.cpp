/*
 * Runs PreviewServer on real loopback sockets and checks what comes back over the wire. Ordinary
 * requests go through an httplib client; ones such a client would not send are written out as raw
 * bytes, mostly with Head, and passed to Exchange. The fixture binds first, builds the API from
 * the port it got, then lets Serve block on a thread of its own until TearDown calls Stop. The
 * last two tests make their own servers, without that thread.
 */
#include "serve/preview_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "loopback_client.h"
#include "serve/json_body.h"
#include "serve/request_guard.h"
#include "session/session.h"
#include "sill/zxml.h"

namespace ferrule_host {
namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// A preview served on a free loopback port from a thread of its own, as ferrule-host runs it.
class PreviewServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = Session::Open(FERRULE_PLUGIN_DIR, &error);
    ASSERT_NE(session_, nullptr) << error;
    // Port 0 lets the system choose a free port. The bind has to come before the API is made,
    // because the guard needs the number that Port() gives afterwards.
    ASSERT_TRUE(server_.Bind(0));
    zRecord settings;
    zXML::SetTag(settings, "movie");
    api_ =
        std::make_unique<PreviewApi>(*session_, settings, 0, RequestGuard(server_.Port(), kToken));
    serving_ = std::thread([this] { served_ = server_.Serve(*api_); });
  }

  void TearDown() override {
    // Stop comes before the join, which would otherwise wait forever. The thread is not joinable
    // when SetUp failed before starting it, and googletest runs TearDown even then.
    server_.Stop();
    if (serving_.joinable()) serving_.join();
    EXPECT_TRUE(served_);
  }

  // A result without a response tests false, so callers assert on it before they use ->.
  httplib::Result Get(const std::string& path, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", server_.Port());
    return client.Get(path.c_str(), headers);
  }

  std::string Authority() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

  // The start of a request with the right Host and token, and `headers` ("Name: value\r\n"
  // each), up to the blank line.
  std::string Head(const std::string& method, const std::string& path,
                   const std::string& headers = "") const {
    // The extra headers come last, so a Host among them is the second one. Connection: close asks
    // the server to hang up after its reply.
    return method + " " + path + " HTTP/1.1\r\nHost: " + Authority() + "\r\n" + kTokenHeader +
           ": " + kToken + "\r\nConnection: close\r\n" + headers + "\r\n";
  }

  std::unique_ptr<Session> session_;
  PreviewServer server_;
  std::unique_ptr<PreviewApi> api_;
  std::thread serving_;
  // Written by the serving thread and read only after the join, so it needs no lock.
  bool served_ = false;
};

TEST_F(PreviewServerTest, AnswersOnLoopbackWithTheSafetyHeaders) {
  const httplib::Result page = Get("/", {{"Host", Authority()}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body.find(kToken), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
            std::string::npos);
  const httplib::Result state = Get("/api/state", {{"Host", Authority()}, {kTokenHeader, kToken}});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  EXPECT_EQ(state->get_header_value("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(PreviewServerTest, RefusesAForeignHostAndAMissingToken) {
  const httplib::Result rebound =
      Get("/", {{"Host", "evil.example:" + std::to_string(server_.Port())}});
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->status, 403);
  EXPECT_NE(rebound->body.find("evil.example"), std::string::npos);
  const httplib::Result tokenless = Get("/api/state", {{"Host", Authority()}});
  ASSERT_TRUE(tokenless);
  EXPECT_EQ(tokenless->status, 403);
}

TEST_F(PreviewServerTest, ABodyOverTheCapGetsTheApisErrorBeforeItIsRead) {
  httplib::Client client("127.0.0.1", server_.Port());
  const std::string large(kLargestRequestBody + 1, ' ');
  const httplib::Result reply = client.Post(
      "/api/load", {{"Host", Authority()}, {kTokenHeader, kToken}}, large, "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(reply->body, "{\"error\":\"the body is larger than 4194304 bytes\"}");
}

// `text` in chunks of `chunk` bytes, with the closing chunk.
std::string Chunked(const std::string& text, size_t chunk) {
  // `chunk` must not be 0, or the loop would not advance. Sizes are written in hex, so 1 << 20
  // becomes "100000"; 21 bytes in chunks of 4 make five chunks of 4 and one of 1.
  std::string body;
  char size[32];
  for (size_t at = 0; at < text.size(); at += chunk) {
    const std::string piece = text.substr(at, chunk);
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    body += size + piece + "\r\n";
  }
  return body + "0\r\n\r\n";
}

// {"action":"type","k1":0,...}: `keys` keys in all.
std::string ManyKeys(size_t keys) {
  std::string text = "{\"action\":\"type\"";
  // Starts at 1 because "action" is the first key: ManyKeys(3) has action, k1 and k2.
  for (size_t i = 1; i < keys; ++i) text += ",\"k" + std::to_string(i) + "\":0";
  return text + "}";
}

TEST_F(PreviewServerTest, RequestsNoBrowserSendsAreRefusedBeforeTheyCostMuch) {
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
  const std::string overCap(kLargestRequestBody + 1, ' ');
  // About 1.1 million bytes, well below the body cap, so this body is refused for its keys and not
  // for its size.
  const std::string keys = ManyKeys(100000);
  // Head already sends three header lines, so 97 more make exactly the 100 allowed. Nine lines of
  // 8000 bytes make 72000, past 65536, though their number is fine. In the cases whose body is
  // never sent, an answer shows that the head alone decided; a server waiting for the body would
  // have nothing to read. The last case carries flags of 2^32, too large for the API: its "create
  // needs" shows that the chunks were put together and reached it.
  const struct {
    const char* label;
    std::string request;
    int status;
    const char* named;  // in the error
  } cases[] = {
      {"two Host headers, the right one first", Head("GET", "/", "Host: evil.example\r\n"), 400,
       "more than one Host header"},
      {"two Origin headers, the right one first",
       Head("GET", "/", "Origin: http://" + Authority() + "\r\nOrigin: http://evil.example\r\n"),
       400, "more than one Origin header"},
      {"a chunked body over the cap",
       Head("POST", "/api/load", chunked) + Chunked(overCap, 1 << 20), 413,
       "larger than 4194304 bytes"},
      {"a declared length over the cap, the body never sent",
       Head("POST", "/api/load",
            "Content-Length: " + std::to_string(kLargestRequestBody + 1) + "\r\n"),
       413, "larger than 4194304 bytes"},
      {"a body of no stated length", Head("POST", "/api/reset") + "{}", 411,
       "needs a Content-Length header or a chunked body"},
      {"a multipart form",
       Head("POST", "/api/load",
            "Content-Type: multipart/form-data; boundary=x\r\n"
            "Content-Length: 4\r\n") +
           "--x\n",
       415, "multipart"},
      {"a body with many keys",
       Head("POST", "/api/action", "Content-Length: " + std::to_string(keys.size()) + "\r\n") +
           keys,
       400, "more than 64 keys"},
      {"10,000 header lines", Head("GET", "/api/state", HeaderLines(10000)), 431,
       "more than 100 header lines"},
      {"header lines of 8000 bytes past 64 KiB", Head("GET", "/api/state", HeaderLines(9, 8000)),
       431, "pass 65536 bytes"},
      {"100 header lines reach the API", Head("GET", "/api/state", HeaderLines(97)), 200,
       "\"flags\""},
      {"a Host with a space before the colon, beside the right one",
       Head("GET", "/", "Host : evil.example\r\n"), 400, "not a field name right before a colon"},
      {"an Origin with a space before the colon",
       Head("GET", "/", "Origin : http://evil.example\r\n"), 400,
       "not a field name right before a colon"},
      {"a POST without the token, its body never sent",
       "POST /api/load HTTP/1.1\r\nHost: " + Authority() +
           "\r\nContent-Length: 100\r\nConnection: close\r\n\r\n",
       403, "header is missing"},
      {"a chunked body under the cap reaches the API",
       Head("POST", "/api/create", chunked) + Chunked("{\"flags\": 4294967296}", 4), 400,
       "create needs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string reply = Exchange(server_.Port(), c.request);
    EXPECT_EQ(StatusOf(reply), c.status) << reply.substr(0, 200);
    EXPECT_NE(BodyOf(reply).find(c.named), std::string::npos) << BodyOf(reply);
  }
}

TEST_F(PreviewServerTest, AHeadRefusedBeforeTheLibraryReadsItIsAWholeJsonReply) {
  const std::string reply = Exchange(server_.Port(), Head("GET", "/", HeaderLines(10000)));
  ASSERT_EQ(StatusOf(reply), 431) << reply.substr(0, 200);
  const std::string head = reply.substr(0, reply.size() - BodyOf(reply).size());
  for (const char* line : {"HTTP/1.1 431 Request Header Fields Too Large\r\n",
                           "\r\nContent-Type: application/json; charset=utf-8\r\n",
                           "\r\nConnection: close\r\n", "\r\nX-Frame-Options: DENY\r\n"}) {
    EXPECT_NE(head.find(line), std::string::npos) << line;
  }
  // The length is worked out from the body received, so a head that promised more or fewer bytes
  // would fail.
  const std::string length = "Content-Length: " + std::to_string(BodyOf(reply).size()) + "\r\n";
  EXPECT_NE(head.find(length), std::string::npos) << head;
}

TEST_F(PreviewServerTest, TricklingConnectionsLeaveRoomForThePage) {
  // 100 fit in the pool beside the page's request; with 200 the pool is full, and the request
  // waits to be accepted until the read timeout has cut the first of them off.
  for (int count : {100, 200}) {
    SCOPED_TRACE(std::to_string(count) + " trickling connections");
    Tricklers slow(server_.Port(), count, 3000);
    // With fewer connections than asked for the pool might not be full, and the reply below would
    // prove nothing.
    ASSERT_EQ(slow.Connected(), size_t(count));
    const std::string reply = Exchange(server_.Port(), Head("GET", "/api/state"));
    EXPECT_EQ(StatusOf(reply), 200) << reply.substr(0, 200);
  }
}

TEST_F(PreviewServerTest, ARequestThatNeverEndsIsCutOffAtItsDeadline) {
  // A header line every half second: never a read timeout, only the whole request's deadline.
  const int socket = Connect(server_.Port(), "GET / HTTP/1.1\r\n");
  ASSERT_GE(socket, 0);
  bool refused = false;
  // Two lines a second for kLongestWaitSeconds seconds, unless a send fails sooner.
  for (int line = 0; line < 2 * kLongestWaitSeconds && !refused; ++line) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string header = "X-Slow-" + std::to_string(line) + ": a\r\n";
    // MSG_NOSIGNAL makes a send on a closed connection return an error instead of ending the
    // process with SIGPIPE. A first send after the close can still succeed, so ClosedByServer
    // decides and not `refused`.
    refused = send(socket, header.data(), header.size(), MSG_NOSIGNAL) < 0;
  }
  EXPECT_TRUE(ClosedByServer(socket));
  close(socket);
}

TEST(PreviewServerStopTest, AStopBeforeServeMakesServeReturnAtOnce) {
  PreviewServer server;
  ASSERT_TRUE(server.Bind(0));
  EXPECT_GT(server.Port(), 0);
  // Stop comes before Serve and on the same thread: if the server forgot an early stop, Serve
  // would block and the test would hang.
  server.Stop();
  std::string error;
  std::unique_ptr<Session> session = Session::Open(FERRULE_PLUGIN_DIR, &error);
  ASSERT_NE(session, nullptr) << error;
  zRecord settings;
  PreviewApi api(*session, settings, 0, RequestGuard(server.Port(), kToken));
  EXPECT_TRUE(server.Serve(api));
}

TEST(PreviewServerStopTest, ABusyPortCannotBeBound) {
  PreviewServer first;
  ASSERT_TRUE(first.Bind(0));
  PreviewServer second;
  EXPECT_FALSE(second.Bind(first.Port()));
  // `first` still holds the port here. A failed bind has to leave Port() at 0, not at the number
  // asked for.
  EXPECT_EQ(second.Port(), 0);
}

}  // namespace
}  // namespace ferrule_host
