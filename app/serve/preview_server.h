// PreviewServer: the preview's HTTP server. It listens on 127.0.0.1 only and hands every
// request to a PreviewApi (preview_api.h), on the server's worker threads.
#pragma once

#include <memory>

#include "app/serve/preview_api.h"

namespace httplib {
class Server;
}

namespace ferrule_host {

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
  // could not run (not bound, or listening failed).
  bool Serve(PreviewApi& api);
  // Ends a running Serve; any thread. Before Serve has begun listening it does nothing:
  // callers that may race with the start call it until Serve returns.
  void Stop();

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
};

}  // namespace ferrule_host
