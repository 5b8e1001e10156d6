/*
 * Checks the three tests a request to the local server must pass: its Host, its Origin and its
 * access token. A guard is built from a port and a token, and its checks return the reason for a
 * refusal, with an empty string meaning accepted.
 */
#include "serve/request_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrule_host {
namespace {

constexpr int kPort = 8765;

struct Case {
  const char* value;
  bool accepted;
};

TEST(RequestGuardTest, HostMustBeTheLoopbackAddressAndPort) {
  const RequestGuard guard(kPort, "secret");
  const Case cases[] = {
      {"127.0.0.1:8765", true},
      {"localhost:8765", true},
      {"LocalHost:8765", true},
      {"127.0.0.1:8766", false},
      {"127.0.0.1", false},
      {"localhost", false},
      {"", false},
      {"evil.example:8765", false},
      {"127.0.0.1:8765.evil", false},
      {"127.0.0.1.evil.example:8765", false},
      {"[::1]:8765", false},
      {"0.0.0.0:8765", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string refusal = guard.CheckHost(c.value);
    EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
  }
}

// Unlike an empty Host, an empty Origin passes. The word null counts as a present value and is
// refused.
TEST(RequestGuardTest, OriginWhenPresentMustBeThePreviewItself) {
  const RequestGuard guard(kPort, "secret");
  const Case cases[] = {
      {"", true},
      {"http://127.0.0.1:8765", true},
      {"http://localhost:8765", true},
      {"https://127.0.0.1:8765", false},
      {"http://127.0.0.1:9000", false},
      {"http://evil.example", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(guard.CheckOrigin(c.value).empty(), c.accepted);
  }
}

TEST(RequestGuardTest, TokenMustMatchExactly) {
  const RequestGuard guard(kPort, "0123456789abcdef");
  const Case cases[] = {
      {"0123456789abcdef", true},  {"", false},
      {"0123456789abcde", false},  {"0123456789abcdef0", false},
      {"0123456789ABCDEF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(guard.CheckToken(c.value).empty(), c.accepted);
  }
  // An empty token and a wrong one get different reasons.
  EXPECT_NE(guard.CheckToken("").find("missing"), std::string::npos);
  EXPECT_NE(guard.CheckToken("x").find("wrong"), std::string::npos);
}

TEST(RequestGuardTest, TokensAreLongRandomHexNewEachTime) {
  const std::string first = NewAccessToken();
  const std::string second = NewAccessToken();
  // 32 hex digits hold 128 bits, so random tokens will practically never be equal by chance in the
  // last check.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace ferrule_host
