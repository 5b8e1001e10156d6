// Numbers as users write them in scripts and on the command line. Each parser takes the
// whole text (no blanks, no trailing junk) and leaves `value` alone when it fails.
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

}  // namespace ferrule_host
