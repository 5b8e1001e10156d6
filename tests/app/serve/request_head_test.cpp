/*
 * Checks the examination of a request's header bytes as they arrive. Take receives all the bytes
 * so far and answers that the head is still incomplete, complete or refused; a refusal then has a
 * status and a reason. Status 431 goes with too many lines or bytes, 400 with a malformed line.
 */
#include "serve/request_head.h"

#include <gtest/gtest.h>

#include <string>

#include "loopback_client.h"

namespace ferrule_host {
namespace {

using State = RequestHeadCheck::State;

// The fields must bring their own line ends; the last \r\n is the empty line that ends the head.
std::string HeadWith(const std::string& fields) {
  return "GET /api/state HTTP/1.1\r\n" + fields + "\r\n";
}

// A head of exactly `bytes` bytes: one header line padded to fill it.
std::string HeadOfSize(size_t bytes) {
  // The frame is the head without padding, 36 bytes, so a size of 100000 takes 99964 letters. A
  // size below the frame's would wrap the unsigned subtraction.
  const std::string frame = HeadWith("X-Pad: \r\n");
  return HeadWith("X-Pad: " + std::string(bytes - frame.size(), 'p') + "\r\n");
}

struct Case {
  const char* label;
  std::string received;
  State state;
  int status;  // when refused
};

TEST(RequestHeadCheckTest, BoundsAndChecksEveryHeaderLine) {
  // What follows the empty line is body and is not checked: "bad line" has no colon, yet that head
  // is complete. The caps apply before the end of the head is seen, so endless input is refused
  // too.
  const Case cases[] = {
      {"a plain head", HeadWith("Host: 127.0.0.1:1\r\n"), State::kComplete, 0},
      {"a head and the start of its body", HeadWith("Content-Length: 9\r\n") + "bad line\n",
       State::kComplete, 0},
      {"a field with no space after its colon and one with no value",
       HeadWith("Host:127.0.0.1:1\r\nX-Empty:\r\n"), State::kComplete, 0},
      {"a head still arriving", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n", State::kReading, 0},
      {"100 header lines", HeadWith(HeaderLines(kMostHeaderFields)), State::kComplete, 0},
      {"101 header lines", HeadWith(HeaderLines(kMostHeaderFields + 1)), State::kRefused, 431},
      {"10,000 header lines, the end never sent", "GET / HTTP/1.1\r\n" + HeaderLines(10000),
       State::kRefused, 431},
      {"a head of the most bytes", HeadOfSize(kMostHeadBytes), State::kComplete, 0},
      {"a head one byte over", HeadOfSize(kMostHeadBytes + 1), State::kRefused, 431},
      {"one endless header line", "GET / HTTP/1.1\r\nX-Long: " + std::string(100000, 'l'),
       State::kRefused, 431},
      {"a space before the colon", HeadWith("Host: 127.0.0.1:1\r\nHost : evil\r\n"),
       State::kRefused, 400},
      {"a tab before the colon", HeadWith("Origin\t: http://evil\r\n"), State::kRefused, 400},
      {"a folded line", HeadWith("X-A: a\r\n b\r\n"), State::kRefused, 400},
      {"a line with no colon", HeadWith("Host\r\n"), State::kRefused, 400},
      {"a line with no name", HeadWith(": value\r\n"), State::kRefused, 400},
      {"a control character in the name", HeadWith("Ho\x01st: x\r\n"), State::kRefused, 400},
      {"lines ended by a bare line feed", "GET / HTTP/1.1\nHost: x\n\n", State::kRefused, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RequestHeadCheck whole;
    EXPECT_EQ(whole.Take(c.received), c.state);
    EXPECT_EQ(whole.RefusalStatus(), c.status) << whole.Refusal();
    EXPECT_EQ(whole.Refusal().empty(), c.status == 0) << whole.Refusal();
    // Byte by byte, as a slow client sends it: the same outcome.
    RequestHeadCheck trickled;
    State state = State::kReading;
    for (size_t size = 1; size <= c.received.size(); ++size) {
      // Take gets the whole prefix again, not just the new byte. The loop goes on after a verdict,
      // so a refusal or a complete head must stay as it is on later calls.
      state = trickled.Take(std::string_view(c.received).substr(0, size));
    }
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(trickled.Refusal(), whole.Refusal());
  }
}

TEST(RequestHeadCheckTest, ARefusalNamesTheLineAndTheCap) {
  RequestHeadCheck spaced;
  spaced.Take(HeadWith("Host : evil\r\n"));
  EXPECT_EQ(spaced.Refusal(),
            "refused: the header line \"Host : evil\" is not a field name right before a colon");
  RequestHeadCheck many;
  many.Take(HeadWith(HeaderLines(1000)));
  EXPECT_EQ(many.Refusal(), "refused: the request has more than 100 header lines");
  RequestHeadCheck large;
  // One long line, so the byte cap is passed and not the line cap.
  large.Take(HeadOfSize(100000));
  EXPECT_EQ(large.Refusal(), "refused: the request's header lines pass 65536 bytes");
}

}  // namespace
}  // namespace ferrule_host
