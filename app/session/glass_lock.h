// Scoped holds on a glass's view locks.
#pragma once

#include "loom/glass.h"

namespace ferrule_host {

// Holds a glass's write lock from construction to the end of the scope, so early returns release
// it too. It keeps a reference, so the glass must outlive it; copying is barred because a copy
// would unlock twice.
class GlassWriteLock {
 public:
  explicit GlassWriteLock(eGlass& glass) : glass_(glass) { glass_.LockWrite(); }
  ~GlassWriteLock() { glass_.UnlockWrite(); }
  GlassWriteLock(const GlassWriteLock&) = delete;
  GlassWriteLock& operator=(const GlassWriteLock&) = delete;

 private:
  eGlass& glass_;
};

// The same hold for the read lock.
class GlassReadLock {
 public:
  explicit GlassReadLock(eGlass& glass) : glass_(glass) { glass_.LockRead(); }
  ~GlassReadLock() { glass_.UnlockRead(); }
  GlassReadLock(const GlassReadLock&) = delete;
  GlassReadLock& operator=(const GlassReadLock&) = delete;

 private:
  eGlass& glass_;
};

}  // namespace ferrule_host
