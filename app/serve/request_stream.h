// RequestStream: the httplib::Stream of one preview connection, over its socket, which bounds
// how long a client can hold it. A read fails once the request's deadline (counted from the
// stream's making) has passed or after a read timeout with nothing received; a write fails
// after a write timeout; both fail at once when `stopping` is set. The stream owns the socket
// and closes it, after Linger, when it is destroyed.
// [one thread] Only the thread that serves the connection uses its stream.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace ferrule_host {

struct ConnectionLimits {
  std::chrono::milliseconds requestDeadline;  // to read a whole request, headers and body
  std::chrono::milliseconds readTimeout;      // the longest wait for the next bytes
  std::chrono::milliseconds writeTimeout;     // the longest wait to send more of a reply
};

class RequestStream : public httplib::Stream {
 public:
  // `stopping` must outlive the stream.
  RequestStream(socket_t socket, const ConnectionLimits& limits, const std::atomic<bool>& stopping);
  ~RequestStream() override;
  RequestStream(const RequestStream&) = delete;
  RequestStream& operator=(const RequestStream&) = delete;

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

  // Receives more of the request without reading it: the reads that follow give it, after
  // what was received before. The number of bytes received; 0 when the client has closed,
  // -1 when nothing came within the limits.
  ssize_t Receive();
  // What has been received and not read yet.
  std::string_view Received() const { return std::string_view(buffer_).substr(taken_); }

  // Ends sending and reads what the client still sends, for a moment at most, so that
  // closing does not reset the connection before the client has read the reply.
  void Linger();

 private:
  using Clock = std::chrono::steady_clock;

  // True once `events` are ready on the socket; false after `timeout`, or when stopping.
  bool WaitFor(short events, Clock::duration timeout) const;
  // The longest wait for the next bytes of the request.
  Clock::duration ReadWait() const;

  const socket_t socket_;
  const ConnectionLimits limits_;
  const std::atomic<bool>& stopping_;
  const Clock::time_point deadline_;
  std::string buffer_;  // received, from the first byte not read before the last Receive
  size_t taken_ = 0;    // of it, the bytes read
};

}  // namespace ferrule_host
