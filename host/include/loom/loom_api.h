// Export/import marker for the GUI library `loom`: classes marked LOOM_API are loom's across
// the library boundary (a DLL on Windows, a shared object elsewhere); the host and the
// plug-in derive from them, so their virtual functions keep their slot order.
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
