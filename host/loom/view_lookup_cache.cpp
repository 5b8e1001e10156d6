#include "view_lookup_cache.h"

#include <cstring>

size_t ViewLookupCache::SlotOf(const char* name) {
  // Fibonacci hashing: the product's top bits depend on every bit of the address, so that
  // literals packed side by side spread over the slots.
  const uint64_t product = uint64_t(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ULL;
  return size_t(product >> (64 - kSlotBits));
}

eView* ViewLookupCache::Find(const char* name, uint64_t generation) const {
  const Entry& entry = entries_[SlotOf(name)];
  const uint32_t before = entry.sequence.load(std::memory_order_acquire);
  if ((before & 1) != 0) return nullptr;
  // Acquire loads, so that the second look at the sequence cannot come before them.
  const char* cached_name = entry.name.load(std::memory_order_acquire);
  const char* key = entry.key.load(std::memory_order_acquire);
  eView* view = entry.view.load(std::memory_order_acquire);
  const uint64_t cached_generation = entry.generation.load(std::memory_order_acquire);
  if (entry.sequence.load(std::memory_order_relaxed) != before) return nullptr;
  // The generation first: only an entry of the current one may have its key read.
  if (cached_name != name || cached_generation != generation) return nullptr;
  // The same address may hold another text now (a caller's reused buffer).
  return std::strcmp(name, key) == 0 ? view : nullptr;
}

void ViewLookupCache::Remember(const char* name, const char* key, eView* view,
                               uint64_t generation) {
  Entry& entry = entries_[SlotOf(name)];
  uint32_t sequence = entry.sequence.load(std::memory_order_relaxed);
  if ((sequence & 1) != 0 ||
      !entry.sequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acq_rel)) {
    return;  // another thread is writing it
  }
  // Release stores, so that none of them comes before the odd sequence.
  entry.name.store(name, std::memory_order_release);
  entry.key.store(key, std::memory_order_release);
  entry.view.store(view, std::memory_order_release);
  entry.generation.store(generation, std::memory_order_release);
  entry.sequence.store(sequence + 2, std::memory_order_release);
}
