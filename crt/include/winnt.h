// Wine's winnt.h defines _InterlockedCompareExchange128 as an inline function for compilers
// other than Microsoft's, which clang rejects as a redefinition of its builtin: the definition
// is renamed here, and the name then means the builtin again.
#pragma once
#define _InterlockedCompareExchange128 ferrule_wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
