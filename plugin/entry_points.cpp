/*
 * Startup makes the plug-in object and hands it to the host, QueryInterface forwards to that
 * object, and Shutdown gives up one reference to it.
 */
#include "plugin/entry_points.h"

#include "plugin/ferrule_plugin.h"

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out) {
  if (out == nullptr) return kPluginInvalidArgument;
  *out = new ferrule;
  return 0;
}

SPAR_PLUGIN_EXPORT int32_t sparPlugin_QueryInterface(sparXIPluginInfo* plugin, const char* name,
                                                     void** out) {
  if (plugin == nullptr) {
    // Cleared so that a caller ignoring the status finds no stale pointer.
    if (out != nullptr) *out = nullptr;
    return static_cast<int32_t>(kXNoInterface);
  }
  return static_cast<int32_t>(plugin->QueryInterface(name, out));
}

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin) {
  if (plugin != nullptr) plugin->Release();
  return 0;
}
