/*
 * Runs the preview server on a real loopback socket and checks what an HTTP client gets back: the
 * headers, the refusals and the limit on the body. The fixture opens a session on the built
 * plug-in, binds the server, builds the API with a guard for the bound port, and only then starts
 * the serving thread. Teardown stops the server and joins that thread before the API and the
 * session it uses are destroyed. The tests without the fixture call Bind, Stop and Serve on their
 * own thread.
 */
#include "app/serve/preview_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "app/serve/json_body.h"
#include "app/serve/request_guard.h"
#include "app/session/session.h"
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
    // Port 0 lets the system pick the port, so the bind has to come before the guard below, which
    // takes the port's number.
    ASSERT_TRUE(server_.Bind(0));
    zRecord settings;
    zXML::SetTag(settings, "movie");
    api_ =
        std::make_unique<PreviewApi>(*session_, settings, 0, RequestGuard(server_.Port(), kToken));
    serving_ = std::thread([this] { served_ = server_.Serve(*api_); });
  }

  void TearDown() override {
    server_.Stop();
    // The thread was never started if an assertion in SetUp failed, and joining it then would
    // throw. After the join served_ can be read without a lock.
    if (serving_.joinable()) serving_.join();
    EXPECT_TRUE(served_);
  }

  httplib::Result Get(const std::string& path, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", server_.Port());
    return client.Get(path.c_str(), headers);
  }

  std::string Authority() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

  std::unique_ptr<Session> session_;
  PreviewServer server_;
  std::unique_ptr<PreviewApi> api_;
  std::thread serving_;
  bool served_ = false;
};

TEST_F(PreviewServerTest, AnswersOnLoopbackWithTheSafetyHeaders) {
  const httplib::Result page = Get("/", {{"Host", Authority()}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The page is served without a token, so it must not give the token away.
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
  // The host is right this time, so the 403 can only come from the missing token.
  const httplib::Result tokenless = Get("/api/state", {{"Host", Authority()}});
  ASSERT_TRUE(tokenless);
  EXPECT_EQ(tokenless->status, 403);
}

TEST_F(PreviewServerTest, ABodyOverTheCapGetsTheApisErrorBeforeItIsRead) {
  httplib::Client client("127.0.0.1", server_.Port());
  // One byte over the cap: 4194305 bytes against the 4194304 named in the reply.
  const std::string large(kLargestRequestBody + 1, ' ');
  const httplib::Result reply = client.Post(
      "/api/load", {{"Host", Authority()}, {kTokenHeader, kToken}}, large, "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(reply->body, "{\"error\":\"the body is larger than 4194304 bytes\"}");
}

TEST(PreviewServerStopTest, AStopBeforeServeMakesServeReturnAtOnce) {
  PreviewServer server;
  ASSERT_TRUE(server.Bind(0));
  EXPECT_GT(server.Port(), 0);
  server.Stop();
  std::string error;
  std::unique_ptr<Session> session = Session::Open(FERRULE_PLUGIN_DIR, &error);
  ASSERT_NE(session, nullptr) << error;
  zRecord settings;
  PreviewApi api(*session, settings, 0, RequestGuard(server.Port(), kToken));
  // Serve runs on the test's own thread, so if it forgot the earlier Stop the test would hang
  // here.
  EXPECT_TRUE(server.Serve(api));
}

TEST(PreviewServerStopTest, ABusyPortCannotBeBound) {
  PreviewServer first;
  ASSERT_TRUE(first.Bind(0));
  PreviewServer second;
  EXPECT_FALSE(second.Bind(first.Port()));
  // A failed bind leaves the port at 0, not at the number that was asked for.
  EXPECT_EQ(second.Port(), 0);
}

}  // namespace
}  // namespace ferrule_host
