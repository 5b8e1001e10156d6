// Total float-to-int32 conversion.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero like a C++ cast, but is defined for every input: values beyond the
// int32 range saturate to its ends and NaN gives 0.
inline int32_t SaturatingTruncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= double(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (value >= double(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return int32_t(value);
}
