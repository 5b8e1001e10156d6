/*
 * Each read or write of the stream is preceded by a poll in short slices, so a wait soon notices
 * `stopping_`. Incoming bytes pass through buffer_: Receive appends at its end and read copies
 * from taken_ onward, so what Received shows is still there for read. Waits for input are cut to
 * what is left of the request deadline, waits for output follow the write timeout alone, and
 * Linger has its own short limit.
 */
#include "serve/request_stream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ferrule_host {

namespace {

// How often a wait looks at `stopping`.
constexpr auto kStopCheck = std::chrono::milliseconds(50);
// How long Linger reads what a client still sends.
constexpr auto kLinger = std::chrono::milliseconds(250);

// The numeric address and port of `address`.
void AddressAndPort(const sockaddr_storage& address, socklen_t size, std::string& ip, int& port) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  // On failure `ip` and `port` keep what the caller put in them.
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

RequestStream::RequestStream(socket_t socket, const ConnectionLimits& limits,
                             const std::atomic<bool>& stopping)
    : socket_(socket),
      limits_(limits),
      stopping_(stopping),
      deadline_(Clock::now() + limits.requestDeadline) {}

RequestStream::~RequestStream() {
  close(socket_);
}

bool RequestStream::WaitFor(short events, Clock::duration timeout) const {
  const Clock::time_point giveUp = Clock::now() + timeout;
  while (!stopping_) {
    const Clock::duration left = giveUp - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    // Rounded up, since 0.4 ms cut to 0 would make poll return at once and the loop spin. A
    // timeout of 120 ms polls for about 50, 50 and 20 ms.
    const auto slice =
        std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, kStopCheck));
    pollfd ready = {socket_, events, 0};
    const int count = poll(&ready, 1, static_cast<int>(slice.count()));
    // An error or a hang-up counts as ready: the read or write that follows reports it.
    if (count > 0) return true;
    if (count < 0 && errno != EINTR) return false;
  }
  return false;
}

RequestStream::Clock::duration RequestStream::ReadWait() const {
  // Negative once the deadline has passed, which WaitFor answers with false before it polls.
  return std::min<Clock::duration>(limits_.readTimeout, deadline_ - Clock::now());
}

bool RequestStream::is_readable() const {
  return taken_ < buffer_.size() || WaitFor(POLLIN, ReadWait());
}

bool RequestStream::is_writable() const {
  return WaitFor(POLLOUT, limits_.writeTimeout);
}

ssize_t RequestStream::Receive() {
  if (!WaitFor(POLLIN, ReadWait())) return -1;
  // Emptied only when every byte has been read; otherwise the new bytes go behind the unread ones.
  // Either way a view taken earlier from Received is no longer valid.
  if (taken_ == buffer_.size()) {
    buffer_.clear();
    taken_ = 0;
  }
  char chunk[4096];
  ssize_t received;
  do {
    received = recv(socket_, chunk, sizeof chunk, 0);
  } while (received < 0 && errno == EINTR);
  if (received > 0) buffer_.append(chunk, static_cast<size_t>(received));
  return received;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
  // Bytes already held are given without touching the socket, even after the deadline. With 10
  // held, a read of 4 returns 4 and a following read of 100 returns the other 6.
  if (taken_ == buffer_.size()) {
    const ssize_t received = Receive();
    if (received <= 0) return received;
  }
  const size_t count = std::min(size, buffer_.size() - taken_);
  std::memcpy(ptr, buffer_.data() + taken_, count);
  taken_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
  if (!WaitFor(POLLOUT, limits_.writeTimeout)) return -1;
  ssize_t sent;
  do {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process.
    sent = send(socket_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    AddressAndPort(address, size, ip, port);
  }
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    AddressAndPort(address, size, ip, port);
  }
}

void RequestStream::Linger() {
  shutdown(socket_, SHUT_WR);
  // Fixed before the loop, so a client that keeps sending cannot extend it.
  const Clock::time_point giveUp = Clock::now() + kLinger;
  char discarded[4096];
  while (WaitFor(POLLIN, giveUp - Clock::now())) {
    const ssize_t received = recv(socket_, discarded, sizeof discarded, 0);
    if (received == 0 || (received < 0 && errno != EINTR)) return;
  }
}

}  // namespace ferrule_host
