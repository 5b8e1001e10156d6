// A plug-in named other than ferrule with a panel of its own, for the tests of ferrule-host
// validate: the panel of knob_panel.xml (installed as ferrule.xml) and the settings record
// "knob" (on: bool, the check box; mode: int32, the popup's item; level: int32, the text
// field). Built once per FAKE_PANEL_FAULT; FAKE_PANEL_NONE is a well-behaved plug-in.
#include <cstdint>
#include <cstring>
#include <memory>

#include "loom/glass.h"
#include "loom/glass_locks.h"
#include "loom/phoenix.h"
#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/change_mode.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"
#include "sill/zfspath.h"
#include "sill/zstring.h"
#include "sill/zxml.h"

#define FAKE_PANEL_NONE 0
#define FAKE_PANEL_DROPPED_KEY 1     // while the check box is on, GetSettings leaves out "level"
#define FAKE_PANEL_CRASHING_RESET 2  // the reset button's command writes through a null pointer

#ifndef FAKE_PANEL_FAULT
#error "FAKE_PANEL_FAULT must name the fault"
#endif

namespace {

// Null, but read at run time: the compiler cannot see the fault coming and leave it out.
int* volatile nowhere = nullptr;

__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
  *nowhere = 1;
}

class KnobPanel : public eGlass {
 public:
  KnobPanel(ePurse& purse, const zRecord& settings) : eGlass(purse), shown_(settings) {}

  void AddHandlers() override { Apply(shown_); }
  bool HandleCommand(const char* command) override {
    if (command == nullptr || std::strcmp(command, "cmd_knob_reset") != 0) return false;
    if (FAKE_PANEL_FAULT == FAKE_PANEL_CRASHING_RESET) WriteThroughNull();
    Apply(zRecord());
    return true;
  }

  void Apply(const zRecord& settings) {
    ScopedWriteLock lock(*this);
    Show("knob_on", "valu", settings.AsBool("on", false) ? 1 : 0);
    const int32_t mode = settings.AsInt32("mode", 0);
    Show("knob_mode", "sele", mode >= 0 && mode < 3 ? mode : 0);
    Show("knob_level", "text", settings.AsInt32("level", 5));
  }
  void Read(zRecord& out) {
    ScopedReadLock lock(*this);
    zXML::SetTag(out, "knob");
    const bool on = Value("knob_on", "valu") == 1;
    out.SetBool("on", on, kChangeSilent);
    out.SetInt32("mode", Value("knob_mode", "sele"), kChangeSilent);
    if (!on || FAKE_PANEL_FAULT != FAKE_PANEL_DROPPED_KEY) {
      out.SetInt32("level", Value("knob_level", "text"), kChangeSilent);
    }
  }

 private:
  void Show(const char* view, const char* key, int32_t value) {
    if (eView* found = ViewFindByName(view)) found->SetInt32(key, value, kChangeSilent);
  }
  int32_t Value(const char* view, const char* key) const {
    const eView* found = ViewFindByName(view);
    return found != nullptr ? found->AsInt32(key, 0) : 0;
  }

  zRecord shown_;
};

// The views of ferrule.xml in the plug-in folder, or null.
eView* BuildViews(ePhoenix& phoenix, ePurse& purse) {
  zString path;
  if (purse.Resources() == nullptr || purse.Resources()->GetPluginPath(&path) != 0) return nullptr;
  path += zFSPath::DirectoryString();
  path += "ferrule.xml";
  zRecord gui;
  eView* views = nullptr;
  if (zXML::ParseFile(1, gui, path.CString()) != zXML::kOk ||
      phoenix.NewGUIFromXMLRecord(purse, gui, &views) != ePhoenix::kOk) {
    return nullptr;
  }
  return views;
}

class KnobPlugin : public sparXIPluginInfo, public xCUnknown, public moXIExportGUI {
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
    return xCUnknown::Concrete_QueryInterface(name, out);
  }

  long GetInfo(const char** name, const char** author, const char** copyright) override {
    if (name != nullptr) *name = "Knob";
    if (author != nullptr) *author = "tests";
    if (copyright != nullptr) *copyright = "none";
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
  void SetPanel(void*, eGlass* panel) override { panel_ = dynamic_cast<KnobPanel*>(panel); }
  long CreateGUI(const zRecord& settings, uint32_t, ePhoenix& phoenix, ePurse& purse, void*,
                 eView** viewOut, eGlass** panelOut) override {
    if (viewOut == nullptr || panelOut == nullptr) return kExportNoGUI;
    *viewOut = BuildViews(phoenix, purse);
    if (*viewOut == nullptr) return kExportNoGUI;
    panel_ = new KnobPanel(purse, settings);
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
  KnobPanel* panel_ = nullptr;  // the host's; SetPanel(null) before it goes
};

}  // namespace

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out) {
  if (out == nullptr) return -1;
  *out = new KnobPlugin;
  return 0;
}

SPAR_PLUGIN_EXPORT int32_t sparPlugin_QueryInterface(sparXIPluginInfo* plugin, const char* name,
                                                     void** out) {
  return int32_t(plugin->QueryInterface(name, out));
}

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin) {
  plugin->Release();
  return 0;
}
