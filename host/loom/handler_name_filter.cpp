#include "handler_name_filter.h"

void HandlerNameFilter::Clear() {
  for (std::atomic<uint32_t>& count : counts_) count.store(0, std::memory_order_release);
}

namespace {

// FNV-1a: a colliding name only takes the slow path, so the spread needs no secret key.
constexpr uint32_t kFnvBasis = 2166136261u;

uint32_t FnvStep(uint32_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

size_t BucketOfHash(uint32_t hash, size_t buckets) {
  return (hash ^ (hash >> 16)) % buckets;
}

}  // namespace

size_t HandlerNameFilter::Bucket(std::string_view name) {
  uint32_t hash = kFnvBasis;
  for (const char c : name) hash = FnvStep(hash, c);
  return BucketOfHash(hash, kBuckets);
}

size_t HandlerNameFilter::Bucket(const char* name) {
  uint32_t hash = kFnvBasis;
  for (; *name != '\0'; ++name) hash = FnvStep(hash, *name);
  return BucketOfHash(hash, kBuckets);
}
