// HandlerNameFilter: which view names may have a handler, answered without the handlers'
// mutex, so that a change on a view without one skips the lock and the lookup. Names fall
// into buckets that count the handlers bound under them: a bucket at zero means no
// handler for any of its names; a name that shares a bucket with a bound one answers "maybe".
// Add, Remove and Clear are called under the handlers' mutex, in step with the handler map;
// MayHave may be called from any thread at any time.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class HandlerNameFilter {
 public:
  void Add(std::string_view name) { Count(name).fetch_add(1, std::memory_order_release); }
  // `name` must have been added and not removed since.
  void Remove(std::string_view name) { Count(name).fetch_sub(1, std::memory_order_release); }
  void Clear();
  bool MayHave(std::string_view name) const {
    return Count(name).load(std::memory_order_acquire) != 0;
  }
  // The same for a null-terminated name, hashed without measuring it first.
  bool MayHave(const char* name) const {
    return counts_[Bucket(name)].load(std::memory_order_acquire) != 0;
  }

 private:
  static constexpr size_t kBuckets = 128;
  static size_t Bucket(std::string_view name);
  static size_t Bucket(const char* name);  // the bucket of the same name as a string_view
  std::atomic<uint32_t>& Count(std::string_view name) { return counts_[Bucket(name)]; }
  const std::atomic<uint32_t>& Count(std::string_view name) const { return counts_[Bucket(name)]; }

  std::array<std::atomic<uint32_t>, kBuckets> counts_{};
};
