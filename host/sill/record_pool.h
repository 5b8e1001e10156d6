// Heap blocks for records, their variables and the text of long strings: each thread keeps the
// blocks it frees, up to kMostKeptBytes of them in all sizes together, for the next blocks of their
// size it asks for, so that building and tearing down record trees seldom reaches the allocator,
// for GUIs of thousands of views as for small ones. A block made on one thread may be freed on any
// other: it then serves that thread. A thread's blocks go back to the heap when it ends. Blocks
// larger than kLargest bytes come from the heap directly.
#pragma once

#include <cstddef>

namespace sill_detail {

constexpr size_t kLargest = 512;  // bytes: records, views, short variable lists and names fit
constexpr size_t kMostKeptBytes = size_t(4) << 20;  // kept per thread, all sizes together

// A block of at least `size` bytes; throws std::bad_alloc when the heap has none.
void* AllocateRecordBlock(size_t size);
// Gives back a block that AllocateRecordBlock(size) gave, on any thread.
void FreeRecordBlock(void* block, size_t size) noexcept;

}  // namespace sill_detail
