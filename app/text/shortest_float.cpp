#include "text/shortest_float.h"

#include <cstdio>
#include <cstdlib>

namespace ferrule_host {

std::string ShortestFloatText(float value) {
  // Nine significant digits always read back to the same float.
  constexpr int kMaxDigits = 9;
  char text[32];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace ferrule_host
