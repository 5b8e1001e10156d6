// ViewLock: the reader/writer lock over a glass's views (glass.h states its rules for the
// glass's callers). Private to loom: eGlass holds one and forwards its Lock/Unlock calls.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ViewLock {
 public:
  ViewLock() = default;
  ViewLock(const ViewLock&) = delete;
  ViewLock& operator=(const ViewLock&) = delete;

  void LockRead();
  void UnlockRead();
  void LockWrite();
  void UnlockWrite();
  // Threads now inside LockRead or LockWrite, waiting.
  int32_t WaitCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  int32_t readers_ = 0;
  int32_t waiting_ = 0;
  std::thread::id writer_;
  int32_t write_depth_ = 0;
  int32_t writer_reads_ = 0;     // read locks the writer took inside its write lock
  int32_t writers_waiting_ = 0;  // new readers wait behind them, so readers cannot starve them
};
