// The write lock is re-entrant on its holder's thread, and the holder may take the read lock
// too; a thread's own read locks are counted per lock so that a nested read never waits.
#include "view_lock.h"

#include <algorithm>
#include <vector>

namespace {

// Counts a thread as waiting for as long as it is inside a lock call.
class WaitingScope {
 public:
  explicit WaitingScope(int32_t& count) : count_(count) { ++count_; }
  ~WaitingScope() { --count_; }
  WaitingScope(const WaitingScope&) = delete;
  WaitingScope& operator=(const WaitingScope&) = delete;

 private:
  int32_t& count_;
};

// The read locks this thread holds, per lock. Only its own thread touches it.
struct ReadHolding {
  const ViewLock* lock;
  int32_t depth;
};
thread_local std::vector<ReadHolding> t_read_holdings;

int32_t ReadDepth(const ViewLock* lock) {
  for (const ReadHolding& holding : t_read_holdings) {
    if (holding.lock == lock) return holding.depth;
  }
  return 0;
}

void AddReadDepth(const ViewLock* lock, int32_t step) {
  auto holding = std::find_if(t_read_holdings.begin(), t_read_holdings.end(),
                              [lock](const ReadHolding& h) { return h.lock == lock; });
  if (holding == t_read_holdings.end()) {
    t_read_holdings.push_back({lock, step});
    return;
  }
  holding->depth += step;
  if (holding->depth == 0) t_read_holdings.erase(holding);
}

}  // namespace

void ViewLock::LockRead() {
  std::unique_lock<std::mutex> hold(mutex_);
  if (write_depth_ > 0 && writer_ == std::this_thread::get_id()) {
    ++writer_reads_;
    AddReadDepth(this, 1);
    return;
  }
  // A thread that holds a read lock already nests at once: waiting behind a writer that waits
  // for this very thread would never end.
  if (ReadDepth(this) == 0) {
    WaitingScope waiting(waiting_);
    released_.wait(hold, [this] { return write_depth_ == 0 && writers_waiting_ == 0; });
  }
  ++readers_;
  AddReadDepth(this, 1);
}

void ViewLock::UnlockRead() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (ReadDepth(this) == 0) return;
  AddReadDepth(this, -1);
  if (write_depth_ > 0 && writer_ == std::this_thread::get_id() && writer_reads_ > 0) {
    --writer_reads_;
    return;
  }
  if (readers_ == 0) return;
  if (--readers_ == 0) released_.notify_all();
}

void ViewLock::LockWrite() {
  std::unique_lock<std::mutex> hold(mutex_);
  const std::thread::id self = std::this_thread::get_id();
  if (write_depth_ > 0 && writer_ == self) {
    ++write_depth_;
    return;
  }
  WaitingScope waiting(waiting_);
  ++writers_waiting_;
  released_.wait(hold, [this] { return write_depth_ == 0 && readers_ == 0; });
  --writers_waiting_;
  writer_ = self;
  write_depth_ = 1;
}

void ViewLock::UnlockWrite() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (write_depth_ == 0 || writer_ != std::this_thread::get_id()) return;
  if (--write_depth_ > 0) return;
  // Read locks taken inside the write lock stay held as plain read locks.
  readers_ += writer_reads_;
  writer_reads_ = 0;
  writer_ = std::thread::id();
  released_.notify_all();
}

int32_t ViewLock::WaitCount() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return waiting_;
}
