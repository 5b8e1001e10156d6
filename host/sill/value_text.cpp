/*
 * Turns text into integers, booleans and floats, and appends such values to a string as text. The
 * integer parsers share ParseInteger, which reads decimal, 0x hexadecimal and quoted
 * four-character spellings into 64 bits, and then apply their own range. A parser succeeds only
 * when the whole text is used, with no white space around it. The integer writers prefer the
 * four-character spelling when all four bytes are printable, and decimal otherwise.
 */
#include "sill/value_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace sill {
namespace {

constexpr size_t kFourCCLiteralLength = 6;  // 'abcd'

bool IsPrintable(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// The first character becomes the highest byte: 'abcd' gives 0x61626364. The outer quotes are
// found by position, so a quote may also be one of the four characters. As each byte is at most
// 0x7E, the result fits int32_t too.
bool ParseFourCCLiteral(std::string_view text, int64_t* out) {
  if (text.size() != kFourCCLiteralLength || text.front() != '\'' || text.back() != '\'') {
    return false;
  }
  uint32_t code = 0;
  for (size_t i = 1; i < kFourCCLiteralLength - 1; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (!IsPrintable(byte)) return false;
    code = (code << 8) | byte;
  }
  *out = code;
  return true;
}

template <typename T>
bool ParseWhole(std::string_view text, int base, T* out) {
  // from_chars stops without an error at the first character it cannot use, so the end pointer is
  // compared as well: "12x" fails. It takes no leading '+' or white space.
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *out, base);
  return result.ec == std::errc() && result.ptr == end;
}

// Any of the three integer spellings, as a 64-bit value for the caller's range check.
bool ParseInteger(std::string_view text, int64_t* out) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t value = 0;
    // The limit of 32 bits keeps the cast to int64_t from turning negative. 0xFFFFFFFF passes
    // here, suits ParseUInt32Bytes and fails the range check of ParseInt32Bytes.
    if (!ParseWhole(text.substr(2), 16, &value) || value > std::numeric_limits<uint32_t>::max()) {
      return false;
    }
    *out = static_cast<int64_t>(value);
    return true;
  }
  if (!text.empty() && text.front() == '\'') return ParseFourCCLiteral(text, out);
  return ParseWhole(text, 10, out);
}

bool IsFourCCText(uint32_t bits) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!IsPrintable(static_cast<uint8_t>(bits >> shift))) return false;
  }
  return true;
}

void AppendFourCCLiteral(zString& out, uint32_t bits) {
  char literal[kFourCCLiteralLength] = {'\''};
  for (size_t i = 1; i < kFourCCLiteralLength - 1; ++i) {
    // Highest byte first: i = 1 shifts by 24 and i = 4 by 0, the reverse of ParseFourCCLiteral.
    literal[i] = static_cast<char>(bits >> (8 * (kFourCCLiteralLength - 2 - i)));
  }
  literal[kFourCCLiteralLength - 1] = '\'';
  out.Append(literal, kFourCCLiteralLength);
}

// The shortest spelling of `value` that reads back the same, in `buffer`.
template <typename T>
std::string_view Spelling(T value, char (&buffer)[64]) {
  // 64 characters are ample for a 32-bit integer or a float in its shortest form, so result.ec is
  // not checked.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

template <typename T>
void AppendNumber(zString& out, T value) {
  char buffer[64];
  const std::string_view spelling = Spelling(value, buffer);
  out.Append(spelling.data(), spelling.size());
}

}  // namespace

bool ParseInt32Bytes(const char* bytes, size_t length, int32_t* out) {
  const std::string_view text(bytes, length);
  int64_t value = 0;
  if (!ParseInteger(text, &value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *out = static_cast<int32_t>(value);
  return true;
}

bool ParseUInt32Bytes(const char* bytes, size_t length, uint32_t* out) {
  const std::string_view text(bytes, length);
  int64_t value = 0;
  if (!ParseInteger(text, &value) || value < 0 || value > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  *out = static_cast<uint32_t>(value);
  return true;
}

bool ParseBoolBytes(const char* bytes, size_t length, bool* out) {
  const std::string_view text(bytes, length);
  if (text == "true" || text == "1") {
    *out = true;
  } else if (text == "false" || text == "0") {
    *out = false;
  } else {
    return false;
  }
  return true;
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
// libc++ before 20 has no from_chars for floats: strtof, held to what from_chars accepts (no
// white space, '+' or hexadecimal; too large or too small for any float fails, a subnormal
// is taken).
bool ParseFloatBytes(const char* bytes, size_t length, float* out) {
  const std::string_view text(bytes, length);
  const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
  if (digits.empty() || digits.front() == '+' || std::isspace(static_cast<uint8_t>(digits[0])) ||
      (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
    return false;
  }
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(terminated.c_str(), &end);
  // strtof may report ERANGE for a subnormal too, which is kept; only a result of zero or infinity
  // counts as out of range. The text "inf" sets no error and passes.
  const bool out_of_range = errno == ERANGE && (value == 0 || std::isinf(value));
  if (out_of_range || end != terminated.c_str() + terminated.size()) return false;
  *out = value;
  return true;
}
#else
bool ParseFloatBytes(const char* bytes, size_t length, float* out) {
  const char* end = bytes + length;
  const auto result = std::from_chars(bytes, end, *out, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == end;
}
#endif

void AppendInt32(zString& out, int32_t value) {
  // 1633837924 is 0x61626364 and is written as 'abcd'. A negative value has its top bit set, so
  // its first byte is not printable and it comes out in decimal.
  if (IsFourCCText(static_cast<uint32_t>(value))) {
    AppendFourCCLiteral(out, static_cast<uint32_t>(value));
  } else {
    AppendNumber(out, value);
  }
}

void AppendUInt32(zString& out, uint32_t value) {
  if (IsFourCCText(value)) {
    AppendFourCCLiteral(out, value);
  } else {
    AppendNumber(out, value);
  }
}

void AppendBool(zString& out, bool value) {
  out += value ? "true" : "false";
}

// 15 becomes "15.0", while "0.5" and "1e+20" stay as they are. Infinity and NaN get no ".0", which
// ParseFloatBytes would refuse after them.
void AppendFloat(zString& out, float value) {
  char buffer[64];
  const std::string_view spelling = Spelling(value, buffer);
  out.Append(spelling.data(), spelling.size());
  // "15" would read back as an integer: keep a mark of the float in every spelling.
  if (std::isfinite(value) && spelling.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace sill
