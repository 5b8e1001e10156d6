// Raw HTTP clients of a server on 127.0.0.1, for requests no well-behaved client sends:
// repeated headers, bodies past the cap, connections that trickle. Every wait is capped.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ferrule_host {

// The longest any client here waits for the server.
constexpr int kLongestWaitSeconds = 10;

// Sends `request` (everything, headers and body, as given) to 127.0.0.1:`port` and returns
// all that comes back until the server closes; "" when nothing came within the cap.
std::string Exchange(int port, const std::string& request);

// The status of a reply ("HTTP/1.1 400 ..." gives 400); 0 when there is none.
int StatusOf(const std::string& reply);

// The body of a reply: what follows the headers.
std::string BodyOf(const std::string& reply);

// `count` header lines "X-N: vvv...\r\n", each at least `bytes` long (its line break included).
std::string HeaderLines(size_t count, size_t bytes = 0);

// A connection to 127.0.0.1:`port` that has sent `sent`; -1 when it could not be made.
int Connect(int port, const std::string& sent);

// True when the server closes `socket` within the cap, whatever it sent before.
bool ClosedByServer(int socket);

// `count` connections that each send a request line, then one header line every
// `intervalMs` and never the end of the headers, until the object is destroyed.
class Tricklers {
 public:
  Tricklers(int port, int count, int intervalMs);
  ~Tricklers();
  Tricklers(const Tricklers&) = delete;
  Tricklers& operator=(const Tricklers&) = delete;

  // How many of them are connected.
  size_t Connected() const { return sockets_.size(); }

 private:
  void Trickle(int intervalMs);

  std::vector<int> sockets_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ferrule_host
