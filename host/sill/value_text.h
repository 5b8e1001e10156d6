// Strict conversions between variable values and their text: the whole text must match and
// a number out of the target's range fails. Shared by the record getters and the text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sill_detail {

// Decimal ("-12"), hex ("0x1F") or a FourCC literal ("'main'").
bool ParseInt32(std::string_view text, int32_t* out);
bool ParseUInt32(std::string_view text, uint32_t* out);
// "true", "false", "1" or "0".
bool ParseBool(std::string_view text, bool* out);
// A decimal number ("29.97", "1e3", "nan", "inf").
bool ParseFloat(std::string_view text, float* out);

// The text form of each type (record_text.h), appended to `out`.
void AppendInt32(std::string& out, int32_t value);
void AppendUInt32(std::string& out, uint32_t value);
void AppendBool(std::string& out, bool value);
void AppendFloat(std::string& out, float value);

}  // namespace sill_detail
