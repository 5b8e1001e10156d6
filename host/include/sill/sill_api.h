// Export/import marker for the foundation library `sill`.
#pragma once

#if defined(_WIN32)
#if defined(SILL_BUILDING)
#define SILL_API __declspec(dllexport)
#else
#define SILL_API __declspec(dllimport)
#endif
#else
#define SILL_API __attribute__((visibility("default")))
#endif
