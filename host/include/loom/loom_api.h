// Export/import marker for the GUI library `loom`.
#pragma once

#if defined(_WIN32)
#if defined(LOOM_BUILDING)
#define LOOM_API __declspec(dllexport)
#else
#define LOOM_API __declspec(dllimport)
#endif
#else
#define LOOM_API __attribute__((visibility("default")))
#endif
