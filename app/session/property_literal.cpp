#include "app/session/property_literal.h"

#include "app/session/text_number.h"

namespace ferrule_host {

namespace {

bool IsFourCCLiteral(const std::string& text) {
  if (text.size() != 6 || text.front() != '\'' || text.back() != '\'') return false;
  for (size_t i = 1; i < 5; ++i) {
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  }
  return true;
}

// Digits, optionally after a '-': an integer literal, never a float, whatever its range.
bool IsIntegerText(const std::string& text) {
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

int32_t FourCCValue(const std::string& literal) {
  uint32_t code = 0;
  for (size_t i = 1; i < 5; ++i) code = (code << 8) | uint8_t(literal[i]);
  return int32_t(code);
}

}  // namespace

void SetLiteral(zRecord& record, const char* key, const std::string& literal, int32_t mode) {
  int32_t i32 = 0;
  uint32_t u32 = 0;
  float f = 0.0f;
  if (literal == "true" || literal == "false") {
    record.SetBool(key, literal == "true", mode);
  } else if (IsFourCCLiteral(literal)) {
    record.SetInt32(key, FourCCValue(literal), mode);
  } else if (ParseInt32(literal, &i32)) {
    record.SetInt32(key, i32, mode);
  } else if (IsIntegerText(literal) && literal[0] != '-' && ParseUInt32(literal, &u32)) {
    record.SetUInt32(key, u32, mode);
  } else if (!IsIntegerText(literal) && ParseFloat(literal, &f)) {
    record.SetFloat(key, f, mode);
  } else {
    record.SetCString(key, literal.c_str(), mode);
  }
}

}  // namespace ferrule_host
