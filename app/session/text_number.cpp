/*
 * Turns whole strings into numbers with std::from_chars, which ignores the locale; the three
 * parsers pick the base or format and share one template that rejects leftovers.
 */
#include "app/session/text_number.h"

#include <charconv>
#include <system_error>

namespace ferrule_host {

namespace {

// True when from_chars read all of `text` into `value` without a range error.
template <class T, class... Options>
bool ParseWhole(const char* first, const char* last, T* value, Options... options) {
  if (first == last) return false;
  // Parsing into a local leaves the caller's value alone when "12x" stops at the x.
  T parsed{};
  const std::from_chars_result result = std::from_chars(first, last, parsed, options...);
  if (result.ec != std::errc() || result.ptr != last) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool ParseInt32(const std::string& text, int32_t* value) {
  return ParseWhole(text.data(), text.data() + text.size(), value);
}

bool ParseUInt32(const std::string& text, uint32_t* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars does not take the prefix itself, so "0x1F" is read from the 1 and gives 31. A bare
  // "0x" goes to the decimal branch and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseWhole(first + 2, last, value, 16);
  }
  return ParseWhole(first, last, value, 10);
}

bool ParseFloat(const std::string& text, float* value) {
  return ParseWhole(text.data(), text.data() + text.size(), value, std::chars_format::general);
}

}  // namespace ferrule_host
