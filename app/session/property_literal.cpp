/*
 * Picks a property's type from its spelling by trying the narrowest readings first and falling
 * back to a string.
 */
#include "session/property_literal.h"

#include "sill/value_text.h"
#include "text/text_number.h"

namespace ferrule_host {

namespace {

// 'abcd' with four printable characters, as sill reads a FourCC literal.
bool ParseFourCCLiteral(const std::string& text, int32_t* value) {
  // The quote test keeps plain numbers out of this branch, as sill's parser is asked only about
  // quoted text.
  return !text.empty() && text.front() == '\'' && sill::ParseInt32(text, value);
}

}  // namespace

void SetLiteral(zRecord& record, const char* key, const std::string& literal, int32_t mode) {
  int32_t i32 = 0;
  uint32_t u32 = 0;
  float f = 0.0f;
  if (literal == "true" || literal == "false") {
    record.SetBool(key, literal == "true", mode);
  } else if (ParseFourCCLiteral(literal, &i32) || ParseInt32(literal, &i32)) {
    record.SetInt32(key, i32, mode);
  } else if (IsDecimalInteger(literal) && literal[0] != '-' && ParseUInt32(literal, &u32)) {
    // Reached when int32 fails: 3000000000 is above 2147483647 but fits a uint32.
    record.SetUInt32(key, u32, mode);
  } else if (!IsDecimalInteger(literal) && ParseFloat(literal, &f)) {
    // Integers are kept out, so 5000000000, too large for both integer types, stays a string
    // instead of becoming a rounded float.
    record.SetFloat(key, f, mode);
  } else {
    record.SetCString(key, literal.c_str(), mode);
  }
}

}  // namespace ferrule_host
