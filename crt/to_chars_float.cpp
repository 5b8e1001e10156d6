// std::to_chars for float, in the shortest form that reads back to the same float, fixed or
// scientific, whichever is shorter (fixed on a tie), as the standard asks of the overload
// without a format. libc++ keeps it in its compiled library. The digits come from the C
// runtime's correctly rounded %e at the smallest precision that reads back exactly; a fixed
// form with no fraction is the float's exact integer value (%.0f), as libc++ and libstdc++
// write it (123456792, not 123456790).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

struct Decimal {
  std::string digits;  // no leading zero, at least one digit
  int exponent;        // of the first digit
};

Decimal ShortestDecimal(float value) {
  char text[48];
  for (int precision = 0;; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (strtof(text, nullptr) == value || precision == 9) break;
  }
  Decimal decimal{std::string(), 0};
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') decimal.digits += *c;
  }
  decimal.exponent = atoi(c + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

std::string Scientific(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
  const int magnitude = std::abs(decimal.exponent);
  text += decimal.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  char exponent[8];
  return text.append(exponent, std::to_chars(exponent, exponent + sizeof exponent, magnitude).ptr);
}

std::string Fixed(const Decimal& decimal, float magnitude) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent < 0) {
    return "0." + std::string(static_cast<size_t>(-decimal.exponent - 1), '0') + decimal.digits;
  }
  if (count <= decimal.exponent + 1) {
    char exact[48];
    snprintf(exact, sizeof exact, "%.0f", static_cast<double>(magnitude));
    return exact;
  }
  return decimal.digits.substr(0, static_cast<size_t>(decimal.exponent + 1)) + '.' +
         decimal.digits.substr(static_cast<size_t>(decimal.exponent + 1));
}

std::string ShortestText(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  const Decimal decimal = ShortestDecimal(magnitude);
  const std::string fixed = Fixed(decimal, magnitude);
  const std::string scientific = Scientific(decimal);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

_LIBCPP_BEGIN_NAMESPACE_STD

to_chars_result to_chars(char* first, char* last, float value) {
  const std::string text = ShortestText(value);
  if (static_cast<ptrdiff_t>(text.size()) > last - first) return {last, errc::value_too_large};
  return {static_cast<char*>(memcpy(first, text.data(), text.size())) + text.size(), errc()};
}

_LIBCPP_END_NAMESPACE_STD
