/*
 * Blocking socket clients for server tests. Connect opens a socket and sends the given bytes;
 * Exchange and Tricklers build on it, and whoever calls Connect directly must close the socket it
 * returns. Tricklers keeps its connections busy from one thread, which its destructor stops and
 * joins before closing them.
 */
#include "loopback_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace ferrule_host {

int Connect(int port, const std::string& sent) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  timeval wait = {kLongestWaitSeconds, 0};
  // The timeouts cap each single receive or send, not the exchange as a whole.
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(socket);
    return -1;
  }
  // A server that answers before it has read everything may refuse the rest: that ends the
  // sending, not the exchange.
  for (size_t at = 0; at < sent.size();) {
    // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error instead of a SIGPIPE that would end the process.
    const ssize_t count = send(socket, sent.data() + at, sent.size() - at, MSG_NOSIGNAL);
    if (count <= 0) break;
    at += static_cast<size_t>(count);
  }
  return socket;
}

std::string HeaderLines(size_t count, size_t bytes) {
  std::string lines;
  for (size_t i = 0; i < count; ++i) {
    // The name and the line break count towards bytes: for 20, "X-0: " takes 5 and the break 2,
    // leaving 13 letters. The min keeps the subtraction from wrapping, and the max leaves one
    // letter when bytes is small.
    const std::string name = "X-" + std::to_string(i) + ": ";
    lines += name +
             std::string(std::max<size_t>(1, bytes - std::min(bytes, name.size() + 2)), 'v') +
             "\r\n";
  }
  return lines;
}

std::string Exchange(int port, const std::string& request) {
  const int socket = Connect(port, request);
  if (socket < 0) return "";
  std::string reply;
  char buffer[4096];
  for (ssize_t count; (count = recv(socket, buffer, sizeof buffer, 0)) > 0;) {
    reply.append(buffer, static_cast<size_t>(count));
  }
  close(socket);
  return reply;
}

int StatusOf(const std::string& reply) {
  const std::string prefix = "HTTP/1.1 ";
  if (reply.compare(0, prefix.size(), prefix) != 0) return 0;
  return std::atoi(reply.c_str() + prefix.size());
}

std::string BodyOf(const std::string& reply) {
  const size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

bool ClosedByServer(int socket) {
  char buffer[4096];
  ssize_t count;
  // Reads and drops any reply, since the close is seen only after the data before it.
  while ((count = recv(socket, buffer, sizeof buffer, 0)) > 0) {
  }
  // 0: the server closed; -1 with EAGAIN: the cap passed first.
  return count == 0 || errno == ECONNRESET;
}

Tricklers::Tricklers(int port, int count, int intervalMs) {
  for (int i = 0; i < count; ++i) {
    const int socket = Connect(port, "GET / HTTP/1.1\r\n");
    if (socket >= 0) sockets_.push_back(socket);
  }
  // Started last, because the thread reads sockets_ while the constructor would still be filling
  // it.
  thread_ = std::thread([this, intervalMs] { Trickle(intervalMs); });
}

Tricklers::~Tricklers() {
  {
    // Set under the lock so that the notify cannot fall between the thread's check of the flag and
    // its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  // Joined before the sockets close; the thread could otherwise send on a closed descriptor.
  thread_.join();
  for (int socket : sockets_) close(socket);
}

void Tricklers::Trickle(int intervalMs) {
  // The wait releases this lock while it sleeps. A timeout with no stop returns false and sends
  // one more line; a stop ends the loop at once.
  std::unique_lock<std::mutex> lock(mutex_);
  for (int line = 0;
       !stop_.wait_for(lock, std::chrono::milliseconds(intervalMs), [this] { return stopping_; });
       ++line) {
    const std::string header = "X-Slow-" + std::to_string(line) + ": a\r\n";
    for (int socket : sockets_) send(socket, header.data(), header.size(), MSG_NOSIGNAL);
  }
}

}  // namespace ferrule_host
