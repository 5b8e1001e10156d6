// HandlerEventFilter: which properties a glass's handlers may watch, answered without the
// handlers' mutex and without hashing, so that the change of a property that no handler
// watches ('valu', in most panels) ends at once. Properties fall into buckets by their first
// character, each counting the handlers bound under it: a bucket at zero means that no handler
// watches any property of that first character; one shared with a watched property answers
// "maybe". Add, Remove and Clear are called under the handlers' mutex, in step with the handler
// map; MayHave may be called from any thread at any time. Private to loom (glass.cpp).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class HandlerEventFilter {
 public:
  // `property` is null-terminated, as are the others below.
  void Add(const char* property) { Count(property).fetch_add(1, std::memory_order_release); }
  // `property` must have been added and not removed since.
  void Remove(const char* property) { Count(property).fetch_sub(1, std::memory_order_release); }
  void Clear() {
    for (std::atomic<uint32_t>& count : counts_) count.store(0, std::memory_order_release);
  }
  bool MayHave(const char* property) const {
    return counts_[Bucket(property)].load(std::memory_order_acquire) != 0;
  }

 private:
  static constexpr size_t kBuckets = 64;
  // The low bits of the first character tell the letters apart ("" falls with '@').
  static size_t Bucket(const char* property) {
    return static_cast<unsigned char>(property[0]) % kBuckets;
  }
  std::atomic<uint32_t>& Count(const char* property) { return counts_[Bucket(property)]; }

  std::array<std::atomic<uint32_t>, kBuckets> counts_{};
};
