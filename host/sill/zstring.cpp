#include "sill/zstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "inline_text.h"
#include "record_pool.h"

using sill_detail::kShortMove;
using sill_detail::MoveShort;

namespace {

size_t LengthOf(const char* text, int32_t length) {
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

// memmove, short moves inline.
void Move(char* to, const char* from, size_t size) {
  if (size <= kShortMove) {
    MoveShort(to, from, size);
  } else {
    std::memmove(to, from, size);
  }
}

// Writes `size` bytes of `from` at `to` (moved as by Move), and the NUL after them.
void PutAt(char* to, const char* from, size_t size) {
  Move(to, from, size);
  to[size] = '\0';
}

// PutAt for at most kShortMove bytes.
void PutShortAt(char* to, const char* from, size_t size) {
  MoveShort(to, from, size);
  to[size] = '\0';
}

// The room that a string of `room` bytes grows to for `length` bytes (more than it has): at
// least twice as much, so that appends in a row copy the text seldom.
uint64_t GrownRoom(uint64_t room, uint64_t length) {
  return length > 2 * room ? length : 2 * room;
}

}  // namespace

zString::zString(const char* text, int32_t length) {
  if (text == nullptr) return;
  const size_t size = LengthOf(text, length);
  if (size > kInlineRoom) {
    // The block that growing from the inline room gives, so that a copy of the string,
    // which grows so, takes a block of the same size from the cache.
    capacity_ = GrownRoom(kInlineRoom, size);
    text_ =
        static_cast<char*>(sill_detail::AllocateRecordBlock(static_cast<size_t>(capacity_) + 1));
  }
  PutAt(text_, text, size);
  length_ = size;
}

zString& zString::operator=(const zString& other) {
  if (this == &other) return *this;
  if (other.length_ <= kInlineRoom) {
    // Either room holds kInlineRoom bytes and the NUL; both sources have 16 bytes to read.
    std::memcpy(text_, other.text_, sizeof inline_);
    length_ = other.length_;
  } else {
    Assign(other.text_, other.Length());
  }
  return *this;
}

zString& zString::operator=(const char* text) {
  if (text == nullptr) {
    Clear();
  } else {
    Assign(text, std::strlen(text));
  }
  return *this;
}

zString& zString::operator+=(const zString& tail) {
  Append(tail.text_, tail.Length());
  return *this;
}

zString& zString::operator+=(const char* tail) {
  AddToEnd(tail, -1);
  return *this;
}

void zString::AddToEnd(const char* text, int32_t length) {
  if (text != nullptr) Append(text, LengthOf(text, length));
}

void zString::Grow(uint64_t length) {
  const uint64_t grown = GrownRoom(Room(), length);
  auto* block =
      static_cast<char*>(sill_detail::AllocateRecordBlock(static_cast<size_t>(grown) + 1));
  Move(block, text_, static_cast<size_t>(length_) + 1);
  ReleaseHeap();
  text_ = block;
  capacity_ = grown;
}

// Short text that fits is moved inline, without a call, so that the usual append and
// assignment save no registers; the rest goes to an out-of-line path.
void zString::Append(const char* text, size_t length) {
  if (text == nullptr || length == 0) return;
  if (length > kShortMove || length > Room() - length_) return AppendLong(text, length);
  PutShortAt(text_ + length_, text, length);
  length_ += length;
}

__attribute__((noinline)) void zString::AppendLong(const char* text, size_t length) {
  if (length > Room() - length_) {
    if (text >= text_ && text < text_ + length_) {  // the tail is part of this string
      const zString copy(*this);
      Append(copy.text_ + (text - text_), length);
      return;
    }
    Grow(length_ + length);
  }
  // Within the room nothing moves, so a tail from inside this string is still there.
  PutAt(text_ + length_, text, length);
  length_ += length;
}

void zString::Assign(const char* text, size_t length) {
  if (length > kShortMove || length > Room()) return AssignLong(text, length);
  PutShortAt(text_, text, length);
  length_ = length;
}

__attribute__((noinline)) void zString::AssignLong(const char* text, size_t length) {
  // A part of this string fits in its room, so only other text can make it grow.
  if (length > Room()) {
    Clear();
    Grow(length);
  }
  PutAt(text_, text, length);
  length_ = length;
}

void zString::CopyLong(const zString& other) {
  length_ = 0;
  Append(other.text_, other.Length());
}

void zString::ReleaseHeap() {
  if (!OnHeap()) return;
  sill_detail::FreeRecordBlock(text_, static_cast<size_t>(capacity_) + 1);
  text_ = inline_;
  inline_[0] = '\0';
}

int zString::sprintf(const char* format, ...) {
  if (format == nullptr) return -1;
  // Formatted into a buffer of its own first: an argument may point into this string.
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
    Append(small, static_cast<size_t>(length));
  } else if (length >= 0) {
    const size_t size = static_cast<size_t>(length) + 1;
    const std::unique_ptr<char[]> large(new char[size]);
    std::vsnprintf(large.get(), size, format, again);
    Append(large.get(), static_cast<size_t>(length));
  }
  va_end(again);
  return length < 0 ? -1 : length;
}
