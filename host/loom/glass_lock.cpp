// The glass's reader/writer lock: the write lock is re-entrant on its holder's thread, and the
// holder may take the read lock too.
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "loom/glass.h"

namespace {

// Counts a thread as waiting for as long as it is inside a lock call.
class WaitCount {
 public:
  explicit WaitCount(int32_t& count) : count_(count) { ++count_; }
  ~WaitCount() { --count_; }
  WaitCount(const WaitCount&) = delete;
  WaitCount& operator=(const WaitCount&) = delete;

 private:
  int32_t& count_;
};

// The read locks this thread holds, per glass. Only its own thread touches it.
struct ReadHolding {
  const eGlass* glass;
  int32_t depth;
};
thread_local std::vector<ReadHolding> t_read_holdings;

int32_t ReadDepth(const eGlass* glass) {
  for (const ReadHolding& holding : t_read_holdings) {
    if (holding.glass == glass) return holding.depth;
  }
  return 0;
}

void AddReadDepth(const eGlass* glass, int32_t step) {
  auto holding = std::find_if(t_read_holdings.begin(), t_read_holdings.end(),
                              [glass](const ReadHolding& h) { return h.glass == glass; });
  if (holding == t_read_holdings.end()) {
    t_read_holdings.push_back({glass, step});
    return;
  }
  holding->depth += step;
  if (holding->depth == 0) t_read_holdings.erase(holding);
}

}  // namespace

void eGlass::LockRead() {
  std::unique_lock<std::mutex> hold(lock_mutex_);
  if (write_depth_ > 0 && writer_ == std::this_thread::get_id()) {
    ++writer_reads_;
    AddReadDepth(this, 1);
    return;
  }
  // A thread that holds a read lock already nests at once: waiting behind a writer that waits
  // for this very thread would never end.
  if (ReadDepth(this) == 0) {
    WaitCount waiting(waiting_);
    lock_cv_.wait(hold, [this] { return write_depth_ == 0 && writers_waiting_ == 0; });
  }
  ++readers_;
  AddReadDepth(this, 1);
}

void eGlass::UnlockRead() {
  std::lock_guard<std::mutex> hold(lock_mutex_);
  if (ReadDepth(this) == 0) return;
  AddReadDepth(this, -1);
  if (write_depth_ > 0 && writer_ == std::this_thread::get_id() && writer_reads_ > 0) {
    --writer_reads_;
    return;
  }
  if (readers_ == 0) return;
  if (--readers_ == 0) lock_cv_.notify_all();
}

void eGlass::LockWrite() {
  std::unique_lock<std::mutex> hold(lock_mutex_);
  const std::thread::id self = std::this_thread::get_id();
  if (write_depth_ > 0 && writer_ == self) {
    ++write_depth_;
    return;
  }
  WaitCount waiting(waiting_);
  ++writers_waiting_;
  lock_cv_.wait(hold, [this] { return write_depth_ == 0 && readers_ == 0; });
  --writers_waiting_;
  writer_ = self;
  write_depth_ = 1;
}

void eGlass::UnlockWrite() {
  std::lock_guard<std::mutex> hold(lock_mutex_);
  if (write_depth_ == 0 || writer_ != std::this_thread::get_id()) return;
  if (--write_depth_ > 0) return;
  // Read locks taken inside the write lock stay held as plain read locks.
  readers_ += writer_reads_;
  writer_reads_ = 0;
  writer_ = std::thread::id();
  lock_cv_.notify_all();
}

int32_t eGlass::LockWaitCount() const {
  std::lock_guard<std::mutex> hold(lock_mutex_);
  return waiting_;
}
