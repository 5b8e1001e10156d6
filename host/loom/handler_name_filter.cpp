#include "handler_name_filter.h"

void HandlerNameFilter::Clear() {
  for (std::atomic<uint32_t>& count : counts_) count.store(0, std::memory_order_release);
}

// FNV-1a: a colliding name only takes the slow path, so the spread needs no secret key.
size_t HandlerNameFilter::Bucket(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return (hash ^ (hash >> 16)) % kBuckets;
}
