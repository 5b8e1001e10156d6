// The glass's view lock, observed from a second thread: a thread that must wait is seen
// waiting (LockWaitCount) before the test checks that it has not got the lock yet.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "loom/glass.h"
#include "loom/purse.h"

namespace {

// A second thread that takes the write lock (or the read lock), notes it, and lets go.
class Contender {
 public:
  Contender(eGlass& glass, bool write) : glass_(glass), write_(write) {
    thread_ = std::thread([this] {
      write_ ? glass_.LockWrite() : glass_.LockRead();
      acquired_ = true;
      write_ ? glass_.UnlockWrite() : glass_.UnlockRead();
    });
  }
  ~Contender() { Finish(); }

  // Returns once the thread is blocked inside the lock call.
  void AwaitBlocked() const {
    while (glass_.LockWaitCount() == 0) std::this_thread::yield();
  }
  bool Acquired() const { return acquired_; }
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  eGlass& glass_;
  bool write_;
  std::atomic<bool> acquired_{false};
  std::thread thread_;
};

// Gives a waiting contender many turns to get in (wrongly) before checking that it has not.
void ExpectStaysOut(const Contender& other) {
  for (int turn = 0; turn < 1000 && !other.Acquired(); ++turn) std::this_thread::yield();
  EXPECT_FALSE(other.Acquired());
}

// Starts a contender, checks that it stays out while it waits, runs `release` on this thread,
// and checks that the contender got in.
void ExpectWaitsUntil(eGlass& glass, bool write,
                      const std::function<void(const Contender&)>& release) {
  Contender other(glass, write);
  other.AwaitBlocked();
  ExpectStaysOut(other);
  release(other);
  other.Finish();
  EXPECT_TRUE(other.Acquired());
}

class GlassLockTest : public ::testing::Test {
 protected:
  eResources resources_{nullptr};
  ePurse purse_{&resources_, nullptr};
  eGlass glass_{purse_};
};

TEST_F(GlassLockTest, WritersExcludeEveryoneAndReadersExcludeWriters) {
  struct Case {
    const char* what;
    bool holdWrite;
    bool contendWrite;
  };
  const Case cases[] = {{"writer against writer", true, true},
                        {"reader against writer", true, false},
                        {"writer against reader", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.holdWrite ? glass_.LockWrite() : glass_.LockRead();
    ExpectWaitsUntil(glass_, c.contendWrite, [&](const Contender&) {
      c.holdWrite ? glass_.UnlockWrite() : glass_.UnlockRead();
    });
  }
}

TEST_F(GlassLockTest, ReadersShareTheLock) {
  glass_.LockRead();
  glass_.LockRead();  // read locks nest
  Contender reader(glass_, /*write=*/false);
  reader.Finish();  // returns only if the second reader got in beside this one
  EXPECT_TRUE(reader.Acquired());
  glass_.UnlockRead();
  glass_.UnlockRead();
}

TEST_F(GlassLockTest, WaitingWriterGoesBeforeNewReadersButNotNestedOnes) {
  glass_.LockRead();
  Contender writer(glass_, /*write=*/true);
  writer.AwaitBlocked();
  glass_.LockRead();  // this thread already reads: it nests at once, or it would wait for itself
  glass_.UnlockRead();
  Contender reader(glass_, /*write=*/false);
  while (glass_.LockWaitCount() < 2 && !reader.Acquired()) std::this_thread::yield();
  ExpectStaysOut(reader);  // a reader in a loop cannot starve the writer
  glass_.UnlockRead();
  writer.Finish();
  reader.Finish();
  EXPECT_TRUE(writer.Acquired());
  EXPECT_TRUE(reader.Acquired());
}

TEST_F(GlassLockTest, WriteLockIsReentrantAndAdmitsTheHoldersReads) {
  glass_.LockWrite();
  glass_.LockWrite();
  glass_.LockRead();
  ExpectWaitsUntil(glass_, /*write=*/true, [this](const Contender& other) {
    // Each inner release leaves the lock held: the other thread still waits.
    glass_.UnlockRead();
    ExpectStaysOut(other);
    glass_.UnlockWrite();
    ExpectStaysOut(other);
    glass_.UnlockWrite();
  });
}

TEST_F(GlassLockTest, ReadTakenInsideTheWriteLockOutlastsIt) {
  glass_.LockWrite();
  glass_.LockRead();
  glass_.UnlockWrite();
  ExpectWaitsUntil(glass_, /*write=*/true, [this](const Contender&) { glass_.UnlockRead(); });
}

TEST_F(GlassLockTest, UnlockingALockNotHeldChangesNothing) {
  glass_.UnlockRead();
  glass_.UnlockWrite();
  glass_.LockWrite();
  std::thread stranger([this] {
    glass_.UnlockWrite();
    glass_.UnlockRead();
  });
  stranger.join();
  ExpectWaitsUntil(glass_, /*write=*/true, [this](const Contender&) { glass_.UnlockWrite(); });
}

}  // namespace
