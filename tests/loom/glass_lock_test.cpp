// The glass's view lock, observed from a second thread: a thread that must wait is seen
// waiting (LockWaitCount) before the test checks that it has not got the lock yet.
#include <gtest/gtest.h>

#include <atomic>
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

class GlassLockTest : public ::testing::Test {
 protected:
  eResources resources_{nullptr};
  ePurse purse_{&resources_, nullptr};
  eGlass glass_{purse_};
};

TEST_F(GlassLockTest, SecondWriterWaitsUntilTheHolderLetsGo) {
  glass_.LockWrite();
  Contender other(glass_, /*write=*/true);
  other.AwaitBlocked();
  EXPECT_FALSE(other.Acquired());
  glass_.UnlockWrite();
  other.Finish();
  EXPECT_TRUE(other.Acquired());
}

TEST_F(GlassLockTest, ReaderWaitsForTheWriter) {
  glass_.LockWrite();
  Contender reader(glass_, /*write=*/false);
  reader.AwaitBlocked();
  EXPECT_FALSE(reader.Acquired());
  glass_.UnlockWrite();
  reader.Finish();
  EXPECT_TRUE(reader.Acquired());
}

TEST_F(GlassLockTest, WriterWaitsForTheReader) {
  glass_.LockRead();
  Contender writer(glass_, /*write=*/true);
  writer.AwaitBlocked();
  EXPECT_FALSE(writer.Acquired());
  glass_.UnlockRead();
  writer.Finish();
  EXPECT_TRUE(writer.Acquired());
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

TEST_F(GlassLockTest, WriteLockIsReentrantAndAdmitsTheHoldersReads) {
  glass_.LockWrite();
  glass_.LockWrite();
  glass_.LockRead();
  Contender other(glass_, /*write=*/true);
  other.AwaitBlocked();
  // Each inner release leaves the lock held: the other thread stays out until the last one.
  glass_.UnlockRead();
  EXPECT_FALSE(other.Acquired());
  glass_.UnlockWrite();
  EXPECT_FALSE(other.Acquired());
  EXPECT_EQ(glass_.LockWaitCount(), 1);
  glass_.UnlockWrite();
  other.Finish();
  EXPECT_TRUE(other.Acquired());
}

TEST_F(GlassLockTest, ReadTakenInsideTheWriteLockOutlastsIt) {
  glass_.LockWrite();
  glass_.LockRead();
  glass_.UnlockWrite();
  Contender writer(glass_, /*write=*/true);
  writer.AwaitBlocked();
  EXPECT_FALSE(writer.Acquired());
  glass_.UnlockRead();
  writer.Finish();
  EXPECT_TRUE(writer.Acquired());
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
  Contender other(glass_, /*write=*/true);
  other.AwaitBlocked();
  EXPECT_FALSE(other.Acquired());
  glass_.UnlockWrite();
  other.Finish();
  EXPECT_TRUE(other.Acquired());
}

}  // namespace
