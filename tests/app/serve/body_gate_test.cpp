/*
 * Checks a gate that lets a fixed number of requests in at once. A Place asks for entry when
 * constructed and gives its place back when destroyed; its Result says whether it got in, waited
 * too long or met a stop. Threads make requests overlap where one has to wait for another, and
 * atomics carry their outcomes back.
 */
#include "serve/body_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace ferrule_host {
namespace {

TEST(BodyGateTest, NoMoreThanItsPlacesAreTakenAtOnce) {
  std::atomic<bool> stopping{false};
  BodyGate gate(2, std::chrono::seconds(60), stopping);
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::vector<std::thread> requests;
  for (int i = 0; i < 16; ++i) {
    requests.emplace_back([&] {
      const BodyGate::Place place(gate);
      ASSERT_EQ(place.Result(), BodyGate::Outcome::kTaken);
      const int now = ++inside;
      int seen = most;
      // A failed exchange reloads seen, so the loop ends once most is at least now: with now 1 and
      // 2 stored meanwhile, 1 > 2 is false.
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Counted out before the place is given back at the end of the lambda; otherwise the next
      // request could push the count to 3.
      --inside;
    });
  }
  for (std::thread& request : requests) request.join();
  EXPECT_EQ(most, 2);
}

TEST(BodyGateTest, AWaitingRequestEntersWhenAPlaceIsGivenBackAndNoneOnceStopping) {
  std::atomic<bool> stopping{false};
  BodyGate gate(1, std::chrono::seconds(60), stopping);
  auto first = std::make_unique<BodyGate::Place>(gate);
  ASSERT_EQ(first->Result(), BodyGate::Outcome::kTaken);
  std::atomic<bool> entered{false};
  std::thread second([&] {
    const BodyGate::Place place(gate);
    entered = place.Result() == BodyGate::Outcome::kTaken;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(entered);  // the place is still held
  first.reset();
  second.join();
  EXPECT_TRUE(entered);

  const BodyGate::Place held(gate);
  ASSERT_EQ(held.Result(), BodyGate::Outcome::kTaken);
  std::atomic<bool> refused{false};
  std::thread waiting([&] {
    const BodyGate::Place place(gate);
    refused = place.Result() == BodyGate::Outcome::kStopping;
  });
  // Only the flag changes, with no call on the gate, so the waiting Place has to notice it by
  // itself.
  stopping = true;
  waiting.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(BodyGate::Place(gate).Result(), BodyGate::Outcome::kStopping);
}

TEST(BodyGateTest, AWaitPastTheLongestIsBusy) {
  std::atomic<bool> stopping{false};
  BodyGate gate(1, std::chrono::milliseconds(0), stopping);
  const BodyGate::Place held(gate);
  ASSERT_EQ(held.Result(), BodyGate::Outcome::kTaken);
  EXPECT_EQ(BodyGate::Place(gate).Result(), BodyGate::Outcome::kBusy);
}

}  // namespace
}  // namespace ferrule_host
