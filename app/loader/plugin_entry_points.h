// The three C entry points of a plug-in library (sdk/plugin_entry.h), however the host
// reached them: found in a loaded module by name, or linked in. Plain function pointers; the
// library they point into must stay loaded while they are used.
#pragma once

#include "sdk/plugin_entry.h"

namespace ferrule_host {

struct PluginEntryPoints {
  sparPlugin_StartupFn startup = nullptr;
  sparPlugin_QueryInterfaceFn query_interface = nullptr;
  sparPlugin_ShutdownFn shutdown = nullptr;
};

// The entry points of a loaded module, each found with `find(name)`, which gives the
// symbol's address as a void*, or null when the module does not export it.
template <typename Find>
PluginEntryPoints FindEntryPoints(Find find) {
  return {reinterpret_cast<sparPlugin_StartupFn>(find(kPluginStartupName)),
          reinterpret_cast<sparPlugin_QueryInterfaceFn>(find(kPluginQueryInterfaceName)),
          reinterpret_cast<sparPlugin_ShutdownFn>(find(kPluginShutdownName))};
}

}  // namespace ferrule_host
