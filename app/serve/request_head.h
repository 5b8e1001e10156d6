// RequestHeadCheck: the head of a request (its request line and header lines, up to the
// blank line) checked as it arrives, before the HTTP library reads it: that library keeps
// every header line it is sent, however many, and files "Host : x" under a name no check
// looks at. A head is refused with 431 past kMostHeaderFields header lines or kMostHeadBytes
// in all, and with 400 when a header line is not a field name (a token: no space, no control
// character) right before a colon.
// [one thread] Each check belongs to the connection it reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferrule_host {

constexpr size_t kMostHeaderFields = 100;
constexpr size_t kMostHeadBytes = 64 * 1024;

class RequestHeadCheck {
 public:
  enum class State { kReading, kComplete, kRefused };

  // `received` is all of the request received so far (the bytes given before and more);
  // only the new bytes are looked at. Once kComplete or kRefused, the state stays.
  State Take(std::string_view received);

  // Once kRefused: the status (431 or 400) and why.
  int RefusalStatus() const { return refusal_status_; }
  const std::string& Refusal() const { return refusal_; }

 private:
  // Refuses a header line (given without its line break) that is not a field name right
  // before a colon.
  void CheckHeaderLine(std::string_view line);
  void Refuse(int status, std::string why);

  State state_ = State::kReading;
  size_t scanned_ = 0;     // bytes of `received` looked at
  size_t line_start_ = 0;  // where the line being received starts
  size_t lines_ = 0;       // lines ended, the request line included
  int refusal_status_ = 0;
  std::string refusal_;
};

}  // namespace ferrule_host
