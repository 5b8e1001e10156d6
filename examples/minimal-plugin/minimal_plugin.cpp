// The smallest plug-in a host can load: the three entry points, one object with the
// information interface and an export-GUI interface that has no GUI to offer (CreateGUI
// -3033, no panel ever, so GetSettings and SetSettings -3032).
#include <cstdint>

#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"

namespace {

// One object answers both interfaces and shares one reference count (xCUnknown's).
class MinimalPlugin : public sparXIPluginInfo, public xCUnknown, public moXIExportGUI {
 public:
  long QueryInterface(const char* name, void** out) override {
    return Concrete_QueryInterface(name, out);
  }
  long AddRef() override { return Concrete_AddRef(); }
  long Release() override { return Concrete_Release(); }

  long Concrete_QueryInterface(const char* name, void** out) override {
    if (CompareInterfaceName(name, sparXIPluginInfo::XID())) {
      return GetInterface(static_cast<sparXIPluginInfo*>(this), out);
    }
    if (CompareInterfaceName(name, kExportGUIInterfaceName)) {
      return GetInterface(static_cast<moXIExportGUI*>(this), out);
    }
    return xCUnknown::Concrete_QueryInterface(name, out);  // refuses, out set to null
  }

  // sparXIPluginInfo: constant strings, each out-pointer only when given.
  long GetInfo(const char** name, const char** author, const char** copyright) override {
    if (name != nullptr) *name = "Minimal plug-in";
    if (author != nullptr) *author = "ferrule examples";
    if (copyright != nullptr) *copyright = "MIT";
    return 0;
  }
  long GetVersion(const char** version, int32_t* first, int32_t* second, int32_t* third) override {
    if (version != nullptr) *version = "Version";
    if (first != nullptr) *first = 1;
    if (second != nullptr) *second = 0;
    if (third != nullptr) *third = 0;
    return 0;
  }

  // moXIExportGUI without a GUI.
  bool HasGUI() override { return false; }
  void SetPanel(void*, eGlass*) override {}
  // No views (*viewOut null) and no panel (*panelOut left as the host set it).
  long CreateGUI(const zRecord&, uint32_t, ePhoenix&, ePurse&, void*, eView** viewOut,
                 eGlass**) override {
    if (viewOut != nullptr) *viewOut = nullptr;
    return kExportNoGUI;
  }
  long GetSettings(zRecord&) override { return kExportNoPanel; }
  long SetSettings(const zRecord&) override { return kExportNoPanel; }
};

}  // namespace

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out) {
  if (out == nullptr) return 1;
  *out = new MinimalPlugin;
  return 0;
}

SPAR_PLUGIN_EXPORT int32_t sparPlugin_QueryInterface(sparXIPluginInfo* plugin, const char* name,
                                                     void** out) {
  if (plugin == nullptr) {
    if (out != nullptr) *out = nullptr;
    return static_cast<int32_t>(kXNoInterface);
  }
  return static_cast<int32_t>(plugin->QueryInterface(name, out));
}

#ifndef MINIMAL_PLUGIN_DROP_SHUTDOWN
SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin) {
  if (plugin != nullptr) plugin->Release();
  return 0;
}
#endif
