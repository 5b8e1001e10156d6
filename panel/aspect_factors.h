// The factors of the aspect lock for the panel's aspect mode: 4:3 in mode 1, 16:9 in any
// other mode. Each is a single-precision value widened to double, so the products (and the
// truncated sizes) are those of the float factors.
#pragma once

#include <cstdint>

// The width that goes with a typed height is height * WidthPerHeight.
constexpr double WidthPerHeight(int32_t aspectMode) {
  return aspectMode == 1 ? double(4.0f / 3.0f) : double(16.0f / 9.0f);
}

// The height that goes with a typed width is width * HeightPerWidth.
constexpr double HeightPerWidth(int32_t aspectMode) {
  return aspectMode == 1 ? double(0.75f) : double(0.5625f);
}
