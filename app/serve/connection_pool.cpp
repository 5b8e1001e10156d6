#include "serve/connection_pool.h"

#include <chrono>
#include <utility>

namespace ferrule_host {

namespace {

// How often a full pool looks at `stopping`.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

}  // namespace

ConnectionPool::ConnectionPool(size_t most, const std::atomic<bool>& stopping)
    : most_(most), stopping_(stopping) {
  // All made at once: making a thread per connection would slow accepting down.
  threads_.reserve(most);
  for (size_t i = 0; i < most; ++i) threads_.emplace_back([this] { Work(); });
}

ConnectionPool::~ConnectionPool() {
  shutdown();
}

void ConnectionPool::enqueue(std::function<void()> connection) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (open_ >= most_ && !stopping_) room_.wait_for(lock, kStopCheck);
  ++open_;
  waiting_.push_back(std::move(connection));
  // Fewer than `most` connections were open: a thread is free or about to be.
  work_.notify_one();
}

void ConnectionPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shut_) return;
    shut_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ConnectionPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return !waiting_.empty() || shut_; });
    if (waiting_.empty()) return;
    std::function<void()> connection = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    connection();
    lock.lock();
    --open_;
    room_.notify_one();
  }
}

}  // namespace ferrule_host
