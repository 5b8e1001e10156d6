// Strict conversions between variable values and their text: the whole text must match and
// a number out of the target's range fails. Shared by the record getters, the text form and
// hosts that read values their users typed.
// [thread-safe] Each call touches only its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sill/sill_api.h"

namespace sill {

// Decimal ("-12"), hex ("0x1F") or a FourCC literal ("'main'").
SILL_API bool ParseInt32(std::string_view text, int32_t* out);
SILL_API bool ParseUInt32(std::string_view text, uint32_t* out);
// "true", "false", "1" or "0".
SILL_API bool ParseBool(std::string_view text, bool* out);
// A decimal number ("29.97", "1e3", "nan", "inf").
SILL_API bool ParseFloat(std::string_view text, float* out);

// The text form of each type (record_text.h), appended to `out`.
SILL_API void AppendInt32(std::string& out, int32_t value);
SILL_API void AppendUInt32(std::string& out, uint32_t value);
SILL_API void AppendBool(std::string& out, bool value);
SILL_API void AppendFloat(std::string& out, float value);

}  // namespace sill
