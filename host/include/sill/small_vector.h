// SmallVector: a vector whose first N elements live inside it, so that a short one allocates
// nothing. It has the part of std::vector's interface that zRecord's variables use. T must be
// nothrow move-constructible. An element that fails to construct leaves emplace_back's vector
// unchanged, and a copy's empty. emplace_back builds the new element before it moves any
// other, so its arguments may refer to the vector's elements.
// Full, it grows to twice its room and three more (from one inline, five: a menu item's
// variables with its dim flag take one block). Size and room are counted in 32 bits, which
// keeps the vector small: reserving or growing past kMaxSize elements throws
// std::length_error and leaves the vector unchanged.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace sill_detail {

// Where a SmallVector's heap blocks come from: Allocate(bytes) and Free(block, bytes), the
// bytes the same.
struct HeapBlocks {
  static void* Allocate(size_t bytes) { return ::operator new(bytes); }
  static void Free(void* block, size_t /*bytes*/) noexcept { ::operator delete(block); }
};

template <typename T, size_t N, typename Blocks = HeapBlocks>
class SmallVector {
  static_assert(N > 0 && std::is_nothrow_move_constructible_v<T>);

 public:
  static constexpr size_t kMaxSize = UINT32_MAX;

  SmallVector() = default;
  SmallVector(const SmallVector& other) { CopyFrom(other); }
  SmallVector(SmallVector&& other) noexcept { TakeFrom(other); }
  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) {
      clear();
      CopyFrom(other);
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  ~SmallVector() { Release(); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }

  void reserve(size_t count) {
    if (count > capacity_) MoveTo(Allocate(count), count);
  }

  // The new element is built before any element moves, so `args` may refer to one of them.
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ < capacity_) {
      T* added = new (data_ + size_) T(std::forward<Args>(args)...);
      ++size_;
      return *added;
    }
    const size_t grown = 2 * size_t(capacity_) + 3;
    T* storage = Allocate(grown);
    try {
      new (storage + size_) T(std::forward<Args>(args)...);
    } catch (...) {
      Blocks::Free(storage, grown * sizeof(T));
      throw;
    }
    MoveTo(storage, grown);
    return data_[size_++];
  }

  T* erase(T* first, T* last) {
    if (first == last) return first;  // moving the tail onto itself would empty it
    T* kept_end = std::move(last, end(), first);
    std::destroy(kept_end, end());
    size_ -= static_cast<uint32_t>(last - first);
    return first;
  }
  T* erase(T* position) { return erase(position, position + 1); }

  void clear() {
    std::destroy(begin(), end());
    size_ = 0;
  }

  void swap(SmallVector& other) noexcept {
    SmallVector held(std::move(other));
    other = std::move(*this);
    *this = std::move(held);
  }

 private:
  T* Inline() { return reinterpret_cast<T*>(inline_); }
  bool OnHeap() const { return data_ != reinterpret_cast<const T*>(inline_); }
  // Room for `count` elements; more than kMaxSize throws.
  static T* Allocate(size_t count) {
    if (count > kMaxSize || count > SIZE_MAX / sizeof(T)) {
      throw std::length_error("SmallVector: too many elements");
    }
    return static_cast<T*>(Blocks::Allocate(count * sizeof(T)));
  }

  void FreeHeap() noexcept {
    if (OnHeap()) Blocks::Free(data_, size_t(capacity_) * sizeof(T));
  }

  // Moves the elements into `storage` (room for `room`) and frees the old heap block.
  void MoveTo(T* storage, size_t room) noexcept {
    std::uninitialized_move(begin(), end(), storage);
    std::destroy(begin(), end());
    TakeStorage(storage, room);
  }

  // Frees the old heap block, whose elements are gone, for `storage` (room for `room`).
  void TakeStorage(T* storage, size_t room) noexcept {
    FreeHeap();
    data_ = storage;
    capacity_ = static_cast<uint32_t>(room);
  }

  // This vector is empty. When an element fails to copy, it stays empty and inline.
  void CopyFrom(const SmallVector& other) {
    try {
      if (other.size_ > capacity_) TakeStorage(Allocate(other.size_), other.size_);
      std::uninitialized_copy(other.begin(), other.end(), data_);
    } catch (...) {
      Release();
      throw;
    }
    size_ = other.size_;
  }

  void Release() noexcept {
    clear();
    FreeHeap();
    data_ = Inline();
    capacity_ = N;
  }

  // This vector is empty and inline; `other` is left so.
  void TakeFrom(SmallVector& other) noexcept {
    size_ = other.size_;
    if (other.OnHeap()) {
      data_ = std::exchange(other.data_, other.Inline());
      capacity_ = std::exchange(other.capacity_, N);
      other.size_ = 0;
    } else {
      std::uninitialized_move(other.begin(), other.end(), Inline());
      other.clear();
    }
  }

  alignas(T) unsigned char inline_[N * sizeof(T)];
  T* data_ = Inline();
  uint32_t size_ = 0;
  uint32_t capacity_ = N;
};

}  // namespace sill_detail
