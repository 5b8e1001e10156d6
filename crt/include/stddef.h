// Wine's stddef.h has no max_align_t, which libc++ names; Microsoft's own is double.
#include_next <stddef.h>
#if defined(__cplusplus) && !defined(FERRULE_MAX_ALIGN_T)
#define FERRULE_MAX_ALIGN_T
typedef double max_align_t;
#endif
