// BodyGate: at most `most` requests with a body are read and handled at once, so that their
// bodies and what is made of them (a record loaded from a text takes up to about 200 times
// the text) cost a bounded amount of memory however many clients send them: the others wait
// for a place, their bodies unread, for `longestWait` at most. Once `stopping` is set nobody
// waits any more.
// [thread-safe] Places are taken and given back on any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace ferrule_host {

class BodyGate {
 public:
  // `stopping` must outlive the gate.
  BodyGate(size_t most, std::chrono::milliseconds longestWait, const std::atomic<bool>& stopping)
      : most_(most), longest_wait_(longestWait), stopping_(stopping) {}

  enum class Outcome { kTaken, kBusy, kStopping };

  // A place of the gate, waited for when made and given back when destroyed; none when the
  // wait was too long (kBusy) or `stopping` is set.
  class Place {
   public:
    explicit Place(BodyGate& gate) : gate_(gate), outcome_(gate.Enter()) {}
    ~Place() {
      if (outcome_ == Outcome::kTaken) gate_.Leave();
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    Outcome Result() const { return outcome_; }

   private:
    BodyGate& gate_;
    const Outcome outcome_;
  };

 private:
  Outcome Enter();
  void Leave();

  const size_t most_;
  const std::chrono::milliseconds longest_wait_;
  const std::atomic<bool>& stopping_;
  std::mutex mutex_;
  std::condition_variable left_;
  size_t inside_ = 0;
};

}  // namespace ferrule_host
