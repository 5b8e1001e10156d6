// The compiled parts of libc++'s <memory_resource> that loom uses: the default resource
// (operator new and delete) and monotonic_buffer_resource's allocation. As in libc++, the
// initial buffer and every chunk are used from their top down; a chunk's footer sits at its
// top, and each new chunk is at least twice the previous one.
#include <memory_resource>
#include <new>

namespace {

// Takes `bytes` aligned to `alignment` below *cur, no lower than `start`; null when short.
void* TakeBelow(char* start, char*& cur, size_t bytes, size_t alignment) {
  const uintptr_t top = reinterpret_cast<uintptr_t>(cur);
  if (top - reinterpret_cast<uintptr_t>(start) < bytes) return nullptr;
  const uintptr_t taken = (top - bytes) & ~(static_cast<uintptr_t>(alignment) - 1);
  if (taken < reinterpret_cast<uintptr_t>(start)) return nullptr;
  cur = reinterpret_cast<char*>(taken);
  return cur;
}

class NewDeleteResource final : public std::pmr::memory_resource {
  void* do_allocate(size_t bytes, size_t alignment) override {
    return ::operator new(bytes, std::align_val_t(alignment));
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    ::operator delete(p, bytes, std::align_val_t(alignment));
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD
namespace pmr {

memory_resource::~memory_resource() = default;

memory_resource* get_default_resource() noexcept {
  static NewDeleteResource resource;
  return &resource;
}

void* monotonic_buffer_resource::__initial_descriptor::__try_allocate_from_chunk(size_t bytes,
                                                                                 size_t alignment) {
  return __start_ == nullptr ? nullptr : TakeBelow(__start_, __cur_, bytes, alignment);
}

void* monotonic_buffer_resource::__chunk_footer::__try_allocate_from_chunk(size_t bytes,
                                                                           size_t alignment) {
  return TakeBelow(__start_, __cur_, bytes, alignment);
}

void* monotonic_buffer_resource::do_allocate(size_t bytes, size_t alignment) {
  if (void* p = __initial_.__try_allocate_from_chunk(bytes, alignment)) return p;
  if (__chunks_ != nullptr) {
    if (void* p = __chunks_->__try_allocate_from_chunk(bytes, alignment)) return p;
  }
  size_t previous = __initial_.__start_ != nullptr ? size_t(__initial_.__end_ - __initial_.__start_)
                                                   : __initial_.__size_;
  if (__chunks_ != nullptr) previous = __chunks_->__allocation_size();
  const size_t footer = sizeof(__chunk_footer);
  size_t capacity = bytes + alignment + footer;
  if (capacity < 2 * previous) capacity = 2 * previous;
  capacity = (capacity + alignof(__chunk_footer) - 1) & ~(alignof(__chunk_footer) - 1);
  const size_t chunk_alignment =
      alignment > alignof(__chunk_footer) ? alignment : alignof(__chunk_footer);
  char* start = static_cast<char*>(__res_->allocate(capacity, chunk_alignment));
  auto* chunk = ::new (start + capacity - footer) __chunk_footer;
  chunk->__next_ = __chunks_;
  chunk->__start_ = start;
  chunk->__cur_ = reinterpret_cast<char*>(chunk);
  chunk->__align_ = chunk_alignment;
  __chunks_ = chunk;
  return chunk->__try_allocate_from_chunk(bytes, alignment);
}

}  // namespace pmr
_LIBCPP_END_NAMESPACE_STD
