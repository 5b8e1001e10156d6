// zString: an owned, NUL-terminated byte string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sill/sill_api.h"

class SILL_API zString {
 public:
  zString() = default;
  // Copies `length` bytes of `text`, or up to its terminating NUL when `length` is -1.
  // A null `text` gives the empty string.
  zString(const char* text, int32_t length = -1);  // NOLINT: implicit like a C string
  zString(const zString&) = default;
  zString(zString&&) noexcept = default;
  zString& operator=(const zString&) = default;
  zString& operator=(zString&&) noexcept = default;
  zString& operator=(const char* text);
  ~zString() = default;

  // Never null; valid until the string is next changed or destroyed.
  const char* CString() const { return text_.c_str(); }
  size_t Length() const { return text_.size(); }
  bool IsEmpty() const { return text_.empty(); }

  zString& operator+=(const zString& tail);
  zString& operator+=(const char* tail);
  // Appends `length` bytes of `text`, or up to its NUL when `length` is -1.
  void AddToEnd(const char* text, int32_t length);
  // printf formatting, appended to the string. Never writes out of bounds whatever the
  // length of the result. Returns the number of bytes appended, or -1 on a format error.
  int sprintf(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  bool operator==(const zString& other) const {
    return text_ == other.text_;
  }
  bool operator!=(const zString& other) const {
    return text_ != other.text_;
  }

 private:
  std::string text_;
};
