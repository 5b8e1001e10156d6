// The checks every request to the preview passes before it is handled.
//
// The server listens on the loopback interface only; these checks keep other web pages out:
// - the Host header must name the loopback address and the server's port ("127.0.0.1:PORT",
//   or "localhost:PORT"), so that a page whose name was re-bound to 127.0.0.1 is refused;
// - an Origin header, when there is one, must be the preview's own origin;
// - the API ("/api/...") needs the run's token in the X-Ferrule-Token header. The server
//   prints it once, in the fragment of the URL to open (#token=...), which browsers never
//   send: only whoever sees that URL knows it.
#pragma once

#include <string>
#include <utility>

namespace ferrule_host {

// Name of the header that carries the token.
constexpr const char* kTokenHeader = "X-Ferrule-Token";

// A 128-bit random token in hexadecimal, new for every run.
std::string NewAccessToken();

// The address to open: "http://127.0.0.1:PORT/#token=TOKEN". The token rides in the
// fragment, which the browser keeps to the page and never sends.
std::string PreviewAddress(int port, const std::string& token);

class RequestGuard {
 public:
  RequestGuard(int port, std::string token) : port_(port), token_(std::move(token)) {}

  // "" when a request with these headers may go on, otherwise why it may not.
  // `origin` and `token` are "" when the header is missing.
  std::string CheckHost(const std::string& host) const;
  std::string CheckOrigin(const std::string& origin) const;
  std::string CheckToken(const std::string& token) const;

 private:
  bool IsLoopbackAuthority(const std::string& authority) const;

  int port_;
  std::string token_;
};

}  // namespace ferrule_host
