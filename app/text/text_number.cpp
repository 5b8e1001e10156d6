#include "text/text_number.h"

#include "sill/value_text.h"

namespace ferrule_host {

namespace {

// Spellings sill takes for an unsigned number that users may not write: a FourCC literal,
// and "-0".
bool IsRefusedUnsignedSpelling(const std::string& text) {
  return !text.empty() && (text.front() == '\'' || text.front() == '-');
}

// sill's conversion into a local first: `value` stays as it was when it fails.
template <class T>
bool Convert(bool (*parse)(std::string_view, T*), const std::string& text, T* value) {
  T parsed{};
  if (!parse(text, &parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool IsDecimalInteger(const std::string& text) {
  const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
}

bool ParseInt32(const std::string& text, int32_t* value) {
  return IsDecimalInteger(text) && Convert(sill::ParseInt32, text, value);
}

bool ParseUInt32(const std::string& text, uint32_t* value) {
  return !IsRefusedUnsignedSpelling(text) && Convert(sill::ParseUInt32, text, value);
}

bool ParseFloat(const std::string& text, float* value) {
  return Convert(sill::ParseFloat, text, value);
}

}  // namespace ferrule_host
