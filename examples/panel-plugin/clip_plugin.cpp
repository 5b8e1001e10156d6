// The clip plug-in: the three entry points and one object with the information interface and
// the export-GUI interface, whose panels are ClipPanels over ferrule.xml of the plug-in folder.
#include <cstdint>
#include <memory>

#include "clip_description.h"
#include "clip_panel.h"
#include "loom/phoenix.h"
#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"

namespace {

// sparPlugin_Startup's status for a null out-pointer.
constexpr int32_t kInvalidArgument = INT32_C(-2147024809);

// The views of the panel description, or null when it cannot be read or built.
eView* BuildPanelViews(ePhoenix& phoenix, ePurse& purse) {
  const std::unique_ptr<zRecord> gui = LoadDescription(purse, "ferrule.xml");
  eView* views = nullptr;
  if (gui == nullptr || phoenix.NewGUIFromXMLRecord(purse, *gui, &views) != ePhoenix::kOk) {
    return nullptr;
  }
  return views;
}

// One object answers both interfaces and shares one reference count (xCUnknown's).
class ClipPlugin : public sparXIPluginInfo, public xCUnknown, public moXIExportGUI {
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

  long GetInfo(const char** name, const char** author, const char** copyright) override {
    if (name != nullptr) *name = "Clip export";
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

  bool HasGUI() override { return true; }
  // The current panel: one of ours, else none.
  void SetPanel(void*, eGlass* panel) override { panel_ = dynamic_cast<ClipPanel*>(panel); }
  // A new view tree and panel, both the host's; the panel becomes the current one.
  long CreateGUI(const zRecord& settings, uint32_t, ePhoenix& phoenix, ePurse& purse, void*,
                 eView** viewOut, eGlass** panelOut) override {
    if (viewOut == nullptr || panelOut == nullptr) return kExportNoGUI;
    *viewOut = BuildPanelViews(phoenix, purse);
    if (*viewOut == nullptr) return kExportNoGUI;
    panel_ = new ClipPanel(purse, settings);
    *panelOut = panel_;
    return kExportOk;
  }
  long GetSettings(zRecord& settings) override {
    if (panel_ == nullptr) return kExportNoPanel;
    panel_->Read(settings);
    return kExportOk;
  }
  long SetSettings(const zRecord& settings) override {
    if (panel_ == nullptr) return kExportNoPanel;
    panel_->Apply(settings);
    return kExportOk;
  }

 private:
  ClipPanel* panel_ = nullptr;  // the host's; SetPanel(null) before it goes
};

}  // namespace

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out) {
  if (out == nullptr) return kInvalidArgument;
  *out = new ClipPlugin;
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

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin) {
  if (plugin != nullptr) plugin->Release();
  return 0;
}
