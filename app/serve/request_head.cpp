/*
 * Scans a request's head for line ends as bytes arrive, until it is complete or refused. Take goes
 * on from offsets kept between calls, so each call has to pass the same bytes from the start with
 * the new ones appended. Refuse ends the scan by moving the state off kReading.
 */
#include "serve/request_head.h"

#include <cstring>
#include <utility>

namespace ferrule_host {

namespace {

// A character of a field name (RFC 9110's tchar).
bool IsTokenCharacter(char c) {
  const bool alphanumeric =
      (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // strchr also finds the terminating zero of its string, so '\0' has to be ruled out first.
  return alphanumeric || (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// The start of `line` for a message, at most 40 bytes of it.
std::string Shown(std::string_view line) {
  constexpr size_t kShown = 40;
  return std::string(line.substr(0, kShown)) + (line.size() > kShown ? "..." : "");
}

}  // namespace

RequestHeadCheck::State RequestHeadCheck::Take(std::string_view received) {
  for (; state_ == State::kReading && scanned_ < received.size(); ++scanned_) {
    // Reached only while the head is unfinished, so body bytes after the blank line do not count.
    if (scanned_ >= kMostHeadBytes) {
      Refuse(431, "refused: the request's header lines pass " + std::to_string(kMostHeadBytes) +
                      " bytes");
      break;
    }
    if (received[scanned_] != '\n') continue;
    std::string_view line = received.substr(line_start_, scanned_ - line_start_);
    line_start_ = scanned_ + 1;
    if (++lines_ == 1) continue;  // the request line, which the library checks
    // Only "\r\n" ends the head; a lone "\n" gives an empty line, which CheckHeaderLine refuses
    // for want of a colon.
    if (line == "\r") {
      state_ = State::kComplete;
      break;
    }
    // The request line is not counted: at the 101st header line lines_ is 102, and 101 > 100
    // refuses it.
    if (lines_ - 1 > kMostHeaderFields) {
      Refuse(431, "refused: the request has more than " + std::to_string(kMostHeaderFields) +
                      " header lines");
      break;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    CheckHeaderLine(line);
  }
  return state_;
}

void RequestHeadCheck::CheckHeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  size_t nameEnd = 0;
  while (nameEnd < line.size() && IsTokenCharacter(line[nameEnd])) ++nameEnd;
  // For "Host : x" the name ends at 4 and the colon is at 5, so it is refused; so is a line that
  // starts with a space, where the name ends at 0.
  if (colon == std::string_view::npos || colon == 0 || nameEnd != colon) {
    Refuse(400, "refused: the header line \"" + Shown(line) +
                    "\" is not a field name right before a colon");
  }
}

void RequestHeadCheck::Refuse(int status, std::string why) {
  state_ = State::kRefused;
  refusal_status_ = status;
  refusal_ = std::move(why);
}

}  // namespace ferrule_host
