#include "sill/zstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

size_t LengthOf(const char* text, int32_t length) {
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

}  // namespace

zString::zString(const char* text, int32_t length) {
  AddToEnd(text, length);
}

zString& zString::operator=(const char* text) {
  text_.assign(text != nullptr ? text : "");
  return *this;
}

zString& zString::operator+=(const zString& tail) {
  text_ += tail.text_;
  return *this;
}

zString& zString::operator+=(const char* tail) {
  AddToEnd(tail, -1);
  return *this;
}

void zString::AddToEnd(const char* text, int32_t length) {
  if (text != nullptr) text_.append(text, LengthOf(text, length));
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
    text_.append(small, static_cast<size_t>(length));
  } else if (length >= 0) {
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    text_.append(large.data(), static_cast<size_t>(length));
  }
  va_end(again);
  return length < 0 ? -1 : length;
}
