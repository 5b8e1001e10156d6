/*
 * Counts the requests inside under a mutex and makes a further one wait, in short slices, until a
 * place frees, its time is up or `stopping` is set.
 */
#include "serve/body_gate.h"

namespace ferrule_host {

namespace {

// How often a waiting request looks at `stopping`.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

}  // namespace

BodyGate::Outcome BodyGate::Enter() {
  const auto giveUp = std::chrono::steady_clock::now() + longest_wait_;
  std::unique_lock<std::mutex> lock(mutex_);
  while (inside_ >= most_ && !stopping_) {
    if (std::chrono::steady_clock::now() >= giveUp) return Outcome::kBusy;
    left_.wait_for(lock, kStopCheck);
  }
  // Stopping wins even when a place is free.
  if (stopping_) return Outcome::kStopping;
  ++inside_;
  return Outcome::kTaken;
}

void BodyGate::Leave() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --inside_;
  }
  left_.notify_one();
}

}  // namespace ferrule_host
