// A minimal host program over the installed ferrule SDK: loads a plug-in folder through the
// three entry points, creates the export settings panel from a settings record and prints what
// GetSettings gives back.
//
//   consumer_host PLUGIN_DIR STRING_TABLE SETTINGS_FILE
//
// Exit status 0, 1 when a step fails (the step is named on stderr), 2 for a wrong command line.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "loom/patois.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/interface_ref.h"
#include "sill/plugin_info.h"
#include "sill/record_text.h"
#include "sill/zxml.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "consumer_host: %s\n", what.c_str());
  return 1;
}

struct EntryPoints {
  sparPlugin_StartupFn startup = nullptr;
  sparPlugin_QueryInterfaceFn queryInterface = nullptr;
  sparPlugin_ShutdownFn shutdown = nullptr;
};

EntryPoints FindEntryPoints(void* module) {
  EntryPoints entry;
  entry.startup = reinterpret_cast<sparPlugin_StartupFn>(dlsym(module, kPluginStartupName));
  entry.queryInterface =
      reinterpret_cast<sparPlugin_QueryInterfaceFn>(dlsym(module, kPluginQueryInterfaceName));
  entry.shutdown = reinterpret_cast<sparPlugin_ShutdownFn>(dlsym(module, kPluginShutdownName));
  return entry;
}

void PrintInfo(sparXIPluginInfo& info) {
  const char* name = "";
  const char* author = "";
  const char* version = "";
  int32_t first = 0, second = 0, third = 0;
  info.GetInfo(&name, &author, nullptr);
  info.GetVersion(&version, &first, &second, &third);
  std::printf("plug-in: %s by %s, %s %d.%d.%d\n", name, author, version, first, second, third);
}

// Creates the panel from `settings`, shows it, and prints what GetSettings reads back; the
// panel is taken down again before it returns.
int RunPanel(moXIExportGUI& gui, const std::string& pluginDir, const zRecord& settings) {
  ePhoenix phoenix;
  eResources resources(pluginDir.c_str());
  ePurse purse(&resources, nullptr);
  eView* views = nullptr;
  eGlass* panel = nullptr;
  const long created = gui.CreateGUI(settings, 0, phoenix, purse, nullptr, &views, &panel);
  std::printf("HasGUI: %s\nCreateGUI: %ld\n", gui.HasGUI() ? "true" : "false", created);
  ShownGlass<> shown{std::unique_ptr<eGlass>(panel), std::unique_ptr<eView>(views)};
  if (created != kExportOk || shown.Get() == nullptr) return Fail("CreateGUI made no panel");

  zRecord built;
  const long read = gui.GetSettings(built);
  std::printf("GetSettings: %ld\n%s", read, zRecordText::Write(built).CString());
  gui.SetPanel(nullptr, nullptr);  // the plug-in lets go of the panel before it goes
  return read == kExportOk ? 0 : Fail("GetSettings failed");
}

int RunPlugin(const EntryPoints& entry, const std::string& pluginDir, const zRecord& settings) {
  sparXIPluginInfo* plugin = nullptr;
  if (entry.startup(&plugin) != 0 || plugin == nullptr) return Fail("sparPlugin_Startup failed");
  PrintInfo(*plugin);
  void* found = nullptr;
  int status = 1;
  if (entry.queryInterface(plugin, kExportGUIInterfaceName, &found) != 0 || found == nullptr) {
    Fail(std::string("no ") + kExportGUIInterfaceName + " interface");
  } else {
    const InterfaceRef<moXIExportGUI> gui(static_cast<moXIExportGUI*>(found));
    status = RunPanel(*gui.get(), pluginDir, settings);
  }  // the interface released before the plug-in shuts down
  entry.shutdown(plugin);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: consumer_host PLUGIN_DIR STRING_TABLE SETTINGS_FILE\n");
    return 2;
  }
  const std::string pluginDir = argv[1];
  if (!ePatois::Default()->LoadTable(argv[2])) return Fail("cannot read the string table");
  zRecord settings;
  if (zXML::ParseFile(1, settings, argv[3]) != zXML::kOk) return Fail("cannot read the settings");

  const std::string modulePath = pluginDir + "/libferrule.so";
  void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return Fail(std::string("cannot load the plug-in: ") + dlerror());
  const EntryPoints entry = FindEntryPoints(module);
  const int status = entry.startup && entry.queryInterface && entry.shutdown
                         ? RunPlugin(entry, pluginDir, settings)
                         : Fail("the plug-in lacks an entry point");
  dlclose(module);
  return status;
}
