#include "record_pool.h"

#include <cstdint>
#include <new>

#include "sill/zrecord.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SILL_POOL_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define SILL_POOL_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define SILL_POOL_POISON(block, size) ((void)(block), (void)(size))
#define SILL_POOL_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace sill_detail {
namespace {

// Fine steps, so that a record asks the heap for hardly more than its size.
constexpr size_t kGranule = 8;
constexpr size_t kSizes = kLargest / kGranule;

size_t SizeIndex(size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

size_t BlockBytes(size_t index) {
  return (index + 1) * kGranule;
}

struct FreeBlock {
  FreeBlock* next;
};

enum class CacheState : uint8_t { kUnused, kInUse, kEnded };

// Trivial, so that reaching it needs no initialisation and is safe at any time of the
// thread's life; the owner below empties it when the thread ends. One object, so that a call
// finds the thread's whole cache with one thread-local access. A freed block waits poisoned
// (under AddressSanitizer), so that a use after its record was deleted is caught.
struct Cache {
  FreeBlock* blocks[kSizes];
  size_t kept_bytes;
  CacheState state;
};
thread_local Cache t_cache;

struct CacheOwner {
  ~CacheOwner() {
    Cache& cache = t_cache;
    cache.state = CacheState::kEnded;  // blocks freed later on this thread go to the heap
    for (size_t index = 0; index < kSizes; ++index) {
      while (FreeBlock* block = cache.blocks[index]) {
        SILL_POOL_UNPOISON(block, BlockBytes(index));
        cache.blocks[index] = block->next;
        ::operator delete(block);
      }
    }
    cache.kept_bytes = 0;
  }
};
thread_local CacheOwner t_owner;

// The first use of this thread's cache makes the thread's owner, whose destructor then runs
// when the thread ends; false once it has. Out of line, so that the usual case, a cache in
// use, has no call between finding the cache and using it.
__attribute__((noinline)) bool StartUsing(Cache& cache) {
  if (cache.state == CacheState::kEnded) return false;
  static_cast<void>(&t_owner);  // constructs it, and registers its destructor
  cache.state = CacheState::kInUse;
  return true;
}

// True when this thread may keep blocks in `cache`.
bool CacheUsable(Cache& cache) {
  return cache.state == CacheState::kInUse || StartUsing(cache);
}

}  // namespace

void* AllocateRecordBlock(size_t size) {
  if (size > kLargest) return ::operator new(size);
  const size_t index = SizeIndex(size);
  Cache& cache = t_cache;
  if (FreeBlock* block = cache.blocks[index]) {
    SILL_POOL_UNPOISON(block, BlockBytes(index));
    cache.blocks[index] = block->next;
    cache.kept_bytes -= BlockBytes(index);
    return block;
  }
  return ::operator new(BlockBytes(index));
}

void FreeRecordBlock(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  const size_t index = SizeIndex(size);
  Cache& cache = t_cache;
  if (size > kLargest || !CacheUsable(cache) ||
      cache.kept_bytes + BlockBytes(index) > kMostKeptBytes) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = cache.blocks[index];
  cache.blocks[index] = freed;
  cache.kept_bytes += BlockBytes(index);
  SILL_POOL_POISON(freed, BlockBytes(index));
}

void* VariableBlocks::Allocate(size_t bytes) {
  return AllocateRecordBlock(bytes);
}

void VariableBlocks::Free(void* block, size_t bytes) noexcept {
  FreeRecordBlock(block, bytes);
}

}  // namespace sill_detail
