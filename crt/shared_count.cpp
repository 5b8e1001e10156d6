// The compiled parts of std::shared_ptr's control block in libc++ (__shared_count and
// __shared_weak_count): their destructors, the release of the last weak reference and the
// default deleter lookup.
#include <memory>

_LIBCPP_BEGIN_NAMESPACE_STD

__shared_count::~__shared_count() = default;
__shared_weak_count::~__shared_weak_count() = default;

void __shared_weak_count::__release_weak() noexcept {
  if (__libcpp_atomic_refcount_decrement(__shared_weak_owners_) == -1) __on_zero_shared_weak();
}

const void* __shared_weak_count::__get_deleter(const type_info&) const noexcept {
  return nullptr;
}

_LIBCPP_END_NAMESPACE_STD
