// Scoped holds of a glass's view locks, released on every path out of a scope. The rules of
// the lock (re-entrant writer, nested reads, writers first) are glass.h's.
#pragma once

#include "loom/glass.h"

// Takes the write lock on construction and releases it on destruction. `glass` must outlive
// the hold.
// [thread-safe]
class ScopedWriteLock {
 public:
  explicit ScopedWriteLock(eGlass& glass) : glass_(glass) { glass_.LockWrite(); }
  ~ScopedWriteLock() { glass_.UnlockWrite(); }
  ScopedWriteLock(const ScopedWriteLock&) = delete;
  ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

 private:
  eGlass& glass_;
};

// Takes the read lock on construction and releases it on destruction. `glass` must outlive
// the hold.
// [thread-safe]
class ScopedReadLock {
 public:
  explicit ScopedReadLock(eGlass& glass) : glass_(glass) { glass_.LockRead(); }
  ~ScopedReadLock() { glass_.UnlockRead(); }
  ScopedReadLock(const ScopedReadLock&) = delete;
  ScopedReadLock& operator=(const ScopedReadLock&) = delete;

 private:
  eGlass& glass_;
};
