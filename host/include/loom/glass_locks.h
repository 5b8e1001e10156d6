// Scoped holds of a glass's view locks, released on every path out of a scope.
#pragma once

#include "loom/glass.h"

class ScopedWriteLock {
 public:
  explicit ScopedWriteLock(eGlass& glass) : glass_(glass) { glass_.LockWrite(); }
  ~ScopedWriteLock() { glass_.UnlockWrite(); }
  ScopedWriteLock(const ScopedWriteLock&) = delete;
  ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

 private:
  eGlass& glass_;
};

class ScopedReadLock {
 public:
  explicit ScopedReadLock(eGlass& glass) : glass_(glass) { glass_.LockRead(); }
  ~ScopedReadLock() { glass_.UnlockRead(); }
  ScopedReadLock(const ScopedReadLock&) = delete;
  ScopedReadLock& operator=(const ScopedReadLock&) = delete;

 private:
  eGlass& glass_;
};
