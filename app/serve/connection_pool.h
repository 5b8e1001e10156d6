// ConnectionPool: the task queue of the preview's HTTP server. Each connection runs on a
// thread of its own, of `most` made with the pool, so at most `most` at once: while that many are
// open, enqueue waits, so that the server accepts no more and further clients wait in the listening
// socket's backlog instead of in a queue behind slow ones. Once `stopping` is set, enqueue waits no
// more. [thread-safe] enqueue is called by the listening thread, shutdown once, after the last one.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ferrule_host {

class ConnectionPool : public httplib::TaskQueue {
 public:
  // `stopping` must outlive the pool.
  ConnectionPool(size_t most, const std::atomic<bool>& stopping);
  ~ConnectionPool() override;

  // Runs `connection` on a thread of the pool once fewer than `most` are open.
  void enqueue(std::function<void()> connection) override;
  // Returns once every connection enqueued has ended.
  void shutdown() override;

 private:
  void Work();

  const size_t most_;
  const std::atomic<bool>& stopping_;
  std::mutex mutex_;
  std::condition_variable work_;  // a connection waits, or the pool shuts down
  std::condition_variable room_;  // a connection ended
  std::deque<std::function<void()>> waiting_;
  std::vector<std::thread> threads_;
  size_t open_ = 0;  // connections waiting or running
  bool shut_ = false;
};

}  // namespace ferrule_host
