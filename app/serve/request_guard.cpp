/*
 * Makes the access token and the address that carries it, and checks a request's Host, Origin and
 * token against the port and token the guard was built with. Each check stands alone and returns
 * an empty string to let the request on, or the reason for refusing it, so a caller has to test
 * for emptiness.
 */
#include "serve/request_guard.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace ferrule_host {

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Compares in time that depends on the length only, so that timing tells nothing of the token.
bool EqualInConstantTime(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differences are gathered with no early exit, so the place of the first wrong character does
  // not show in the time taken.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string NewAccessToken() {
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    // Padding to 8 digits keeps leading zeros, so the token is 4 * 8 = 32 characters every time;
    // the ninth byte of the buffer is for the terminator.
    std::snprintf(part, sizeof part, "%08x", static_cast<uint32_t>(device()));
    token += part;
  }
  return token;
}

std::string PreviewAddress(int port, const std::string& token) {
  return "http://127.0.0.1:" + std::to_string(port) + "/#token=" + token;
}

bool RequestGuard::IsLoopbackAuthority(const std::string& authority) const {
  // The port is part of the comparison, so a bare "localhost" does not match.
  const std::string port = ":" + std::to_string(port_);
  return EqualIgnoringCase(authority, "127.0.0.1" + port) ||
         EqualIgnoringCase(authority, "localhost" + port);
}

std::string RequestGuard::CheckHost(const std::string& host) const {
  if (IsLoopbackAuthority(host)) return "";
  return "refused: the Host header \"" + host + "\" is not 127.0.0.1:" + std::to_string(port_);
}

std::string RequestGuard::CheckOrigin(const std::string& origin) const {
  const std::string scheme = "http://";
  if (origin.empty() || (origin.compare(0, scheme.size(), scheme) == 0 &&
                         IsLoopbackAuthority(origin.substr(scheme.size())))) {
    return "";
  }
  return "refused: requests from \"" + origin + "\" are not accepted";
}

std::string RequestGuard::CheckToken(const std::string& token) const {
  if (EqualInConstantTime(token, token_)) return "";
  return token.empty() ? std::string("refused: the ") + kTokenHeader + " header is missing"
                       : std::string("refused: the ") + kTokenHeader + " header is wrong";
}

}  // namespace ferrule_host
