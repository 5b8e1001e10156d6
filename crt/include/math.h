// Wine's math.h gives isnan and its kin as macros only, which libc++ removes, expecting the
// C++ overloads of Microsoft's own header: these are those overloads.
#pragma once
#include_next <math.h>
#ifdef __cplusplus
extern "C++" {
template <class T>
inline bool isnan(T x) {
  return __builtin_isnan(x);
}
template <class T>
inline bool isinf(T x) {
  return __builtin_isinf(x);
}
template <class T>
inline bool isfinite(T x) {
  return __builtin_isfinite(x);
}
template <class T>
inline bool isnormal(T x) {
  return __builtin_isnormal(x);
}
}
#endif
