// Wine's math.h gives isnan and its kin as macros only, which libc++ removes, expecting the
// C++ overloads of Microsoft's own header: these are those overloads, on clang's builtins.
#pragma once
#include_next <math.h>
#ifdef __cplusplus
#define FERRULE_CLASSIFICATION(name) \
  template <class T>                 \
  inline bool name(T x) {            \
    return __builtin_##name(x);      \
  }
extern "C++" {
FERRULE_CLASSIFICATION(isnan)
FERRULE_CLASSIFICATION(isinf)
FERRULE_CLASSIFICATION(isfinite)
FERRULE_CLASSIFICATION(isnormal)
}
#undef FERRULE_CLASSIFICATION
#endif
