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
// (under AddressSanitizer), so that a use after its record was deleted is caught. `room`
// is 0 while the cache is not in use, so that one comparison tells a block that may be kept.
struct Cache {
  FreeBlock* blocks[kSizes];
  size_t room;  // bytes more that the cache may keep
  CacheState state;
};
thread_local Cache t_cache;

struct CacheOwner {
  ~CacheOwner() {
    Cache& cache = t_cache;
    cache.state = CacheState::kEnded;  // blocks freed later on this thread go to the heap
    cache.room = 0;
    for (size_t index = 0; index < kSizes; ++index) {
      while (FreeBlock* block = cache.blocks[index]) {
        SILL_POOL_UNPOISON(block, BlockBytes(index));
        cache.blocks[index] = block->next;
        ::operator delete(block);
      }
    }
  }
};
thread_local CacheOwner t_owner;

// Puts a freed block of size class `index` on its list, within the cache's room.
void Keep(Cache& cache, void* block, size_t index) {
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = cache.blocks[index];
  cache.blocks[index] = freed;
  cache.room -= BlockBytes(index);
  SILL_POOL_POISON(freed, BlockBytes(index));
}

// A block that the cache had no room for: the first use of this thread's cache makes the
// thread's owner, whose destructor then runs when the thread ends, and keeps the block;
// otherwise (the cache is full, or its thread has ended) the block goes to the heap.
__attribute__((noinline)) void KeepOrFree(Cache& cache, void* block, size_t index) {
  if (cache.state == CacheState::kUnused) {
    static_cast<void>(&t_owner);  // constructs it, and registers its destructor
    cache.state = CacheState::kInUse;
    cache.room = kMostKeptBytes;
    Keep(cache, block, index);
    return;
  }
  ::operator delete(block);
}

}  // namespace

void* AllocateRecordBlock(size_t size) {
  if (size > kLargest) return ::operator new(size);
  const size_t index = SizeIndex(size);
  Cache& cache = t_cache;
  if (FreeBlock* block = cache.blocks[index]) {
    SILL_POOL_UNPOISON(block, BlockBytes(index));
    cache.blocks[index] = block->next;
    cache.room += BlockBytes(index);
    return block;
  }
  return ::operator new(BlockBytes(index));
}

void FreeRecordBlock(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kLargest) return ::operator delete(block);
  const size_t index = SizeIndex(size);
  Cache& cache = t_cache;
  if (cache.room >= BlockBytes(index)) {
    Keep(cache, block, index);
  } else {
    KeepOrFree(cache, block, index);
  }
}

void* VariableBlocks::Allocate(size_t bytes) {
  return AllocateRecordBlock(bytes);
}

void VariableBlocks::Free(void* block, size_t bytes) noexcept {
  FreeRecordBlock(block, bytes);
}

}  // namespace sill_detail
