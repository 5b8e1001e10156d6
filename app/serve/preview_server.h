// PreviewServer: the preview's HTTP server. It listens on 127.0.0.1 only and hands every
// request to a PreviewApi (preview_api.h), on the server's worker threads. It cannot be held
// up by clients: each connection carries one request, which must arrive whole within a few
// seconds, and a bounded number of connections is open at once. A request's head is checked
// before the library reads it (request_head.h: 431 past 100 header lines or 64 KiB, 400 for a
// line that is not a field name right before a colon), and so are its Host, Origin and token
// (PreviewApi::RefusalByGuard) before its body is read. A body is read only up to the cap of
// json_body.h, whatever its encoding, by at most two requests at once (body_gate.h; the
// others wait up to 2 s, then 503), and a request with two Host or two Origin headers is
// refused with 400.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "serve/preview_api.h"

namespace ferrule_host {

class BoundedServer;

class PreviewServer {
 public:
  PreviewServer();
  ~PreviewServer();
  PreviewServer(const PreviewServer&) = delete;
  PreviewServer& operator=(const PreviewServer&) = delete;

  // Binds 127.0.0.1:`port`, or a free port for 0. False when the port cannot be had.
  bool Bind(int port);
  // The bound port; 0 before Bind.
  int Port() const { return port_; }
  // Answers requests with `api` until Stop; `api` must outlive it. False when the server
  // could not run (not bound, or listening failed). At most once.
  bool Serve(PreviewApi& api);
  // Ends Serve and returns once it has returned: the open connections are cut off at once.
  // Any thread. Before Serve it makes a later Serve return at once.
  void Stop();

 private:
  enum class State { kIdle, kServing, kDone };

  std::atomic<bool> stopping_{false};
  std::unique_ptr<BoundedServer> server_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::kIdle;
};

}  // namespace ferrule_host
