// operator new and delete, on the UCRT heap that every module of the process shares, so that
// memory allocated in one DLL may be freed in another (the host deletes the plug-in's panel).
// libc++ leaves them to its compiled library, Microsoft's compiler to its own runtime.
#include <malloc.h>
#include <stdlib.h>

#include <new>

namespace {

void* Allocate(size_t size) {
  if (void* memory = malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
  if (void* memory = _aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(alignment))) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

namespace std {
const nothrow_t nothrow{};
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
