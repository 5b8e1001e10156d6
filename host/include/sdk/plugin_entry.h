// The three functions a plug-in library exports with C linkage, and their names, for hosts
// that load plug-ins at run time.
#pragma once

#include <cstdint>

class sparXIPluginInfo;

#if defined(_WIN32)
#define SPAR_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define SPAR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Creates the plug-in object and stores its primary interface through `out`; 0. The caller
// owns the one reference handed out (give it back with Shutdown).
// [main-thread]
using sparPlugin_StartupFn = int32_t (*)(sparXIPluginInfo** out);
// Looks up an interface of `plugin` by name (its QueryInterface); the status unchanged. An
// interface handed out through `out` carries a reference of its own: Release it. An unknown
// name gives the foundation library's status and `out` as its lookup leaves it.
// [thread-safe]
using sparPlugin_QueryInterfaceFn = int32_t (*)(sparXIPluginInfo* plugin, const char* name,
                                                void** out);
// Releases the reference that Startup handed out; always 0. `plugin` may be gone afterwards.
// [main-thread]
using sparPlugin_ShutdownFn = int32_t (*)(sparXIPluginInfo* plugin);

// The exported names of the three functions, for GetProcAddress or dlsym; static strings.
constexpr const char* kPluginStartupName = "sparPlugin_Startup";
constexpr const char* kPluginQueryInterfaceName = "sparPlugin_QueryInterface";
constexpr const char* kPluginShutdownName = "sparPlugin_Shutdown";
