#include "sill/zstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

size_t LengthOf(const char* text, int32_t length) {
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

}  // namespace

zString::zString(const char* text, int32_t length) {
  AddToEnd(text, length);
}

zString::zString(const zString& other) {
  Append(other.text_, other.Length());
}

zString::zString(zString&& other) noexcept {
  *this = static_cast<zString&&>(other);
}

zString& zString::operator=(const zString& other) {
  Assign(other.text_, other.Length());
  return *this;
}

zString& zString::operator=(zString&& other) noexcept {
  if (this == &other) return *this;
  ReleaseHeap();
  length_ = other.length_;
  if (other.OnHeap()) {
    text_ = other.text_;
    capacity_ = other.capacity_;
    other.text_ = other.inline_;
  } else {
    text_ = inline_;
    std::memcpy(inline_, other.inline_, sizeof inline_);
  }
  other.length_ = 0;
  other.inline_[0] = '\0';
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

zString::~zString() {
  ReleaseHeap();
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

void zString::Reserve(uint64_t length) {
  const uint64_t room = OnHeap() ? capacity_ : kInlineRoom;
  if (length <= room) return;
  const uint64_t grown = length > 2 * room ? length : 2 * room;
  auto* block = static_cast<char*>(::operator new(static_cast<size_t>(grown) + 1));
  std::memcpy(block, text_, static_cast<size_t>(length_) + 1);
  ReleaseHeap();
  text_ = block;
  capacity_ = grown;
}

void zString::Append(const char* text, size_t length) {
  if (text == nullptr || length == 0) return;
  if (text >= text_ && text < text_ + length_) {  // the tail is part of this string
    const zString copy(*this);
    Append(copy.text_ + (text - text_), length);
    return;
  }
  Reserve(length_ + length);
  std::memcpy(text_ + length_, text, length);
  length_ += length;
  text_[length_] = '\0';
}

void zString::Assign(const char* text, size_t length) {
  if (text >= text_ && text <= text_ + length_) {  // a part of this string: keep it whole
    std::memmove(text_, text, length);
    length_ = length;
    text_[length_] = '\0';
    return;
  }
  Clear();
  Append(text, length);
}

void zString::Clear() {
  length_ = 0;
  text_[0] = '\0';
}

void zString::ReleaseHeap() {
  if (!OnHeap()) return;
  ::operator delete(text_);
  text_ = inline_;
  inline_[0] = '\0';
}

bool zString::operator==(const zString& other) const {
  return length_ == other.length_ && std::memcmp(text_, other.text_, Length()) == 0;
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
