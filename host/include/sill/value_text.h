// Strict conversions between variable values and their text: the whole text must match and
// a number out of the target's range fails. Shared by the record getters, the text form and
// hosts that read values their users typed.
// [thread-safe] Each call touches only its arguments.
// The exported functions take bytes and zString only; the std::string_view forms are inline,
// compiled by the caller with its own standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sill/sill_api.h"
#include "sill/zstring.h"

namespace sill {

// The `length` bytes at `text`: decimal ("-12"), hex ("0x1F") or a FourCC literal ("'main'").
SILL_API bool ParseInt32Bytes(const char* text, size_t length, int32_t* out);
SILL_API bool ParseUInt32Bytes(const char* text, size_t length, uint32_t* out);
// "true", "false", "1" or "0".
SILL_API bool ParseBoolBytes(const char* text, size_t length, bool* out);
// A decimal number ("29.97", "1e3", "nan", "inf").
SILL_API bool ParseFloatBytes(const char* text, size_t length, float* out);

inline bool ParseInt32(std::string_view text, int32_t* out) {
  return ParseInt32Bytes(text.data(), text.size(), out);
}
inline bool ParseUInt32(std::string_view text, uint32_t* out) {
  return ParseUInt32Bytes(text.data(), text.size(), out);
}
inline bool ParseBool(std::string_view text, bool* out) {
  return ParseBoolBytes(text.data(), text.size(), out);
}
inline bool ParseFloat(std::string_view text, float* out) {
  return ParseFloatBytes(text.data(), text.size(), out);
}

// The text form of each type (record_text.h), appended to `out`.
SILL_API void AppendInt32(zString& out, int32_t value);
SILL_API void AppendUInt32(zString& out, uint32_t value);
SILL_API void AppendBool(zString& out, bool value);
SILL_API void AppendFloat(zString& out, float value);

}  // namespace sill
