// Wine's stdint.h leaves __need_wint_t defined, after which libc++'s wchar.h takes itself for
// a partial include and <cwchar> stops.
#pragma once
#include_next <stdint.h>
#undef __need_wint_t
