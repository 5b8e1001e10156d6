#include "view_lookup_cache.h"

#include <cstring>

size_t ViewLookupCache::SetOf(const char* name) {
  // Fibonacci hashing: the product's top bits depend on every bit of the address, so that
  // literals packed side by side spread over the sets.
  const uint64_t product = uint64_t(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ULL;
  return size_t(product >> (64 - kSetBits));
}

const ViewLookupCache::Entry* ViewLookupCache::WayOf(const Set& set, const char* name) {
  for (const Entry& entry : set.ways) {
    if (entry.name.load(std::memory_order_relaxed) == name) return &entry;
  }
  return nullptr;
}

eView* ViewLookupCache::Find(const char* name, uint64_t generation) const {
  for (const Entry& entry : sets_[SetOf(name)].ways) {
    // Acquire loads, so that the second look at the sequence cannot come before them.
    const uint32_t before = entry.sequence.load(std::memory_order_acquire);
    if (entry.name.load(std::memory_order_acquire) != name) continue;
    const char* key = entry.key.load(std::memory_order_acquire);
    eView* view = entry.view.load(std::memory_order_acquire);
    const uint64_t cached_generation = entry.generation.load(std::memory_order_acquire);
    // Even and unchanged: the entry was read whole. The generation first: only an entry of the
    // current one may have its key read.
    if ((before & 1) != 0 || entry.sequence.load(std::memory_order_relaxed) != before ||
        cached_generation != generation) {
      return nullptr;
    }
    // The same address may hold another text now (a caller's reused buffer).
    return std::strcmp(name, key) == 0 ? view : nullptr;
  }
  return nullptr;
}

ViewLookupCache::Entry& ViewLookupCache::WayFor(Set& set, const char* name, uint64_t generation) {
  // The way that holds this address already, else one of an old generation, else the ways in
  // turn, so that an address seldom takes two ways (it may, when two readers race: each entry
  // is right on its own).
  if (const Entry* held = WayOf(set, name)) return const_cast<Entry&>(*held);
  for (Entry& entry : set.ways) {
    if (entry.generation.load(std::memory_order_relaxed) != generation) return entry;
  }
  const uint8_t way = set.next.load(std::memory_order_relaxed);
  set.next.store(uint8_t((way + 1) % kWays), std::memory_order_relaxed);
  return set.ways[way];
}

void ViewLookupCache::Remember(const char* name, const char* key, eView* view,
                               uint64_t generation) {
  Set& set = sets_[SetOf(name)];
  Fill(WayFor(set, name, generation), name, key, view, generation);
}

void ViewLookupCache::Fill(Entry& entry, const char* name, const char* key, eView* view,
                           uint64_t generation) {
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
