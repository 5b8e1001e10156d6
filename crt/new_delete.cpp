// operator new and delete, on the UCRT heap that every module of the process shares, so that
// memory allocated in one DLL may be freed in another (the host deletes the plug-in's panel),
// and the module's new-handler, which a failed allocation calls until it gives memory.
// libc++ leaves them to its compiled library, Microsoft's compiler to its own runtime.
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <new>

namespace {

std::atomic<std::new_handler> newHandler{nullptr};

// `allocate()` until it gives memory, the new-handler called between tries; bad_alloc when
// there is none.
template <class Allocate>
void* AllocateOrHandle(Allocate allocate) {
  for (;;) {
    if (void* memory = allocate()) return memory;
    const std::new_handler handler = newHandler.load();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* Allocate(size_t size) {
  return AllocateOrHandle([size] { return malloc(size == 0 ? 1 : size); });
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  return AllocateOrHandle([size, alignment] {
    return _aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(alignment));
  });
}

}  // namespace

namespace std {
const nothrow_t nothrow{};

new_handler set_new_handler(new_handler handler) noexcept {
  return newHandler.exchange(handler);
}
new_handler get_new_handler() noexcept {
  return newHandler.load();
}
}  // namespace std

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept {
  free(memory);
}
void operator delete[](void* memory) noexcept {
  free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
  free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  free(memory);
}

void* operator new(size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  _aligned_free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  _aligned_free(memory);
}
void operator delete(void* memory, size_t, std::align_val_t) noexcept {
  _aligned_free(memory);
}
void operator delete[](void* memory, size_t, std::align_val_t) noexcept {
  _aligned_free(memory);
}
