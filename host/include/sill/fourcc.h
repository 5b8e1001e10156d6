// FourCC codes: four ASCII characters in a 32-bit value, the first character in the most
// significant byte ('valu' is 0x76616C75). Used for record keys, view events, media types,
// codecs, profiles and request ids.
#pragma once

#include <cstdint>

// FourCC("valu") == 0x76616C75. Usable in constant expressions and case labels.
constexpr uint32_t FourCC(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
         (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}
