// zString: an owned, NUL-terminated byte string. Text of up to kInlineRoom bytes lives inside
// the object; longer text is on the heap. The layout is the library's own (no standard-library
// member), so that hosts built with any compiler and standard library share it. The inline
// members never allocate or free: heap blocks come and go inside sill, from the per-thread
// cache of blocks that records use too (zrecord.h), on sill's heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sill/sill_api.h"

namespace sill_detail {
struct InlineText;
}  // namespace sill_detail

class SILL_API zString {
 public:
  // Bytes that fit inside the object, besides the terminating NUL.
  static constexpr uint64_t kInlineRoom = 15;

  zString() = default;
  // Copies `length` bytes of `text`, or up to its terminating NUL when `length` is -1.
  // A null `text` gives the empty string.
  zString(const char* text, int32_t length = -1);  // NOLINT: implicit like a C string
  // Short text is copied whole with its room (a fixed 16 bytes), longer text by sill.
  zString(const zString& other) : length_(other.length_) {
    if (other.length_ <= kInlineRoom) {
      std::memcpy(inline_, other.text_, sizeof inline_);
    } else {
      CopyLong(other);
    }
  }
  // Takes the heap block, or copies the inline text; `other` is left empty.
  zString(zString&& other) noexcept { Take(other); }
  zString& operator=(const zString& other);
  // Frees this string's heap block (in sill) and takes `other`'s text as the move does.
  zString& operator=(zString&& other) noexcept {
    if (this != &other) {
      if (OnHeap()) ReleaseHeap();
      Take(other);
    }
    return *this;
  }
  zString& operator=(const char* text);
  ~zString() {
    if (OnHeap()) ReleaseHeap();
  }

  // Never null; valid until the string is next changed or destroyed.
  const char* CString() const { return text_; }
  size_t Length() const { return static_cast<size_t>(length_); }
  bool IsEmpty() const { return length_ == 0; }

  zString& operator+=(const zString& tail);
  zString& operator+=(const char* tail);
  // Appends `length` bytes of `text`, or up to its NUL when `length` is -1.
  void AddToEnd(const char* text, int32_t length);
  // Appends `length` bytes of `text` (which may lie inside this string); nothing for null.
  void Append(const char* text, size_t length);
  // Replaces the text with `length` bytes of `text` (which may lie inside this string).
  void Assign(const char* text, size_t length);
  // Empties the string; heap room is kept for the next text.
  void Clear() {
    length_ = 0;
    text_[0] = '\0';
  }
  // printf formatting, appended to the string. Never writes out of bounds whatever the
  // length of the result. Returns the number of bytes appended, or -1 on a format error.
  int sprintf(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  bool operator==(const zString& other) const {
    return length_ == other.length_ && std::memcmp(text_, other.text_, Length()) == 0;
  }
  bool operator!=(const zString& other) const {
    return !(*this == other);
  }

 private:
  friend struct sill_detail::InlineText;  // sill's own loops write text in line

  bool OnHeap() const {
    return text_ != inline_;
  }
  // Bytes of text the present block holds, besides the NUL.
  uint64_t Room() const {
    return OnHeap() ? capacity_ : kInlineRoom;
  }
  // Room for `length` bytes (more than there is) and the NUL; keeps the text.
  void Grow(uint64_t length);
  void AppendLong(const char* text, size_t length);  // Append of long text or beyond the room
  void AssignLong(const char* text, size_t length);  // the same for Assign
  // This string is inline; takes the heap block or the inline text of `other`, left empty.
  void Take(zString& other) noexcept {
    length_ = other.length_;
    if (other.OnHeap()) {
      text_ = other.text_;
      capacity_ = other.capacity_;
      other.text_ = other.inline_;
    } else {
      std::memcpy(inline_, other.inline_, sizeof inline_);
    }
    other.length_ = 0;
    other.inline_[0] = '\0';
  }
  void CopyLong(const zString& other);  // this string is new and inline
  void ReleaseHeap();                   // frees the heap block, back to the inline room

  char* text_ = inline_;  // inline_ or a heap block of capacity_ + 1 bytes
  uint64_t length_ = 0;
  union {
    uint64_t capacity_;  // on the heap: bytes of room besides the NUL
    char inline_[kInlineRoom + 1] = {};
  };
};
