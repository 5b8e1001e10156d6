// Property values written as literals of the records' text form (sill/record_text.h).
#pragma once

#include <cstdint>
#include <string>

#include "sill/zrecord.h"

namespace ferrule_host {

// Sets `key` of `record` to the value that `literal` spells, with change mode `mode`:
// true / false a bool; 'abcd' (four printable characters) an int32 FourCC; a decimal
// integer an int32, or a uint32 above the int32 range; a decimal with '.' or an exponent,
// nan, inf and -inf a float; anything else the string itself.
void SetLiteral(zRecord& record, const char* key, const std::string& literal, int32_t mode);

}  // namespace ferrule_host
