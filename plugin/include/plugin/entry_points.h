// The plug-in library's three exported functions (C linkage; the only symbols it exports).
// Hosts reach them by name at run time (sdk/plugin_entry.h); the unit tests link them.
#pragma once

#include <cstdint>

#include "sdk/plugin_entry.h"

// Status for a null out-pointer given to sparPlugin_Startup (0x80070057 as a 32-bit status).
constexpr int32_t kPluginInvalidArgument = INT32_C(-2147024809);

// Makes a plug-in object and stores its primary interface through `out`; 0. The caller
// holds the one reference and gives it back with sparPlugin_Shutdown. Null `out`:
// kPluginInvalidArgument and nothing is made.
SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out);
// `plugin`'s QueryInterface(name, out), status unchanged. Null `plugin`: kXNoInterface and
// *out (when given) null.
SPAR_PLUGIN_EXPORT int32_t sparPlugin_QueryInterface(sparXIPluginInfo* plugin, const char* name,
                                                     void** out);
// Releases the reference that sparPlugin_Startup handed out; 0 whatever Release returns.
SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin);
