/*
 * Checks ShortestFloatText from two sides: a table fixes the exact text of chosen values, and a
 * walk over bit patterns makes sure that strtof turns each text back into the same float.
 */
#include "text/shortest_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ferrule_host {
namespace {

TEST(ShortestFloatText, WritesTheFewestDigitsThatGiveTheFloatBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {29.97f, "29.97"},
      {0.1f, "0.1"},
      {25.0f, "25"},
      {-2.5e3f, "-2.5e+03"},
      {1.0f / 3, "0.33333334"},
      {16777216.0f, "16777216"},
      {1e10f, "1e+10"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_TRUE_MIN, "1e-45"},
      {-0.0f, "-0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestFloatText(c.value), c.text) << c.text;
}

// Across the whole range of bit patterns: the text reads back to the same float.
TEST(ShortestFloatText, ReadsBackToTheSameFloat) {
  // 0x7F800000 is the pattern of infinity, so the walk meets zero and positive finite floats,
  // about 28,700 of them.
  for (uint64_t bits = 0; bits < 0x7F800000u; bits += 0x00012345u) {
    float value = 0;
    const uint32_t pattern = static_cast<uint32_t>(bits);
    std::memcpy(&value, &pattern, sizeof value);
    const std::string text = ShortestFloatText(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
  }
}

}  // namespace
}  // namespace ferrule_host
