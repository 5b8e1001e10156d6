// Numbers as users write them in scripts and on the command line: sill's strict conversions
// (sill/value_text.h), narrowed to the spellings users may type. Each parser takes the whole
// text (no blanks, no trailing junk) and leaves `value` alone when it fails.
#pragma once

#include <cstdint>
#include <string>

namespace ferrule_host {

// Decimal, optionally negative, within the int32 range.
bool ParseInt32(const std::string& text, int32_t* value);
// Decimal, or hexadecimal after "0x" / "0X", within the uint32 range.
bool ParseUInt32(const std::string& text, uint32_t* value);
// A decimal number as a float ("0.5", "1", "-2.5e3"), or nan / inf / -inf. Out of the
// float range fails.
bool ParseFloat(const std::string& text, float* value);
// Digits, optionally after a '-', whatever their range: text that spells an integer.
bool IsDecimalInteger(const std::string& text);

}  // namespace ferrule_host
