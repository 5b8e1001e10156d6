#include "app/validate/object_checks.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/session/interface_ref.h"
#include "app/session/platform/dynamic_library.h"
#include "app/session/plugin_library.h"
#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/plugin_info.h"

namespace ferrule_host {

namespace {

constexpr const char* kUnknownName = "noSuchInterface";
constexpr int kLookupRounds = 100;

// The library and one object that Startup made, shut down when this goes.
struct StartedPlugin {
  std::unique_ptr<PluginLibrary> library;
  std::unique_ptr<PluginObject> object;  // destroyed first
};

// The plug-in started, or the reason it cannot be.
bool Start(const ValidateContext& context, StartedPlugin* plugin, std::string* reason) {
  std::string error;
  plugin->library = PluginLibrary::Load(context.pluginDir, &error);
  if (plugin->library != nullptr) plugin->object = PluginObject::Start(*plugin->library, &error);
  if (plugin->object == nullptr) *reason = "the plug-in cannot be started: " + error;
  return plugin->object != nullptr;
}

// The reference count of the object behind `iface`, read with an AddRef and a Release.
long CountOf(xIUnknown* iface) {
  const long raised = iface->AddRef();
  iface->Release();
  return raised - 1;
}

std::string StatusText(long status) {
  return " (status " + std::to_string(status) + ")";
}

// What is wrong with the lookups through `gui`, which must answer as the object does.
std::string ExportPartProblem(const StartedPlugin& plugin, moXIExportGUI* gui) {
  void* back = nullptr;
  long status = gui->QueryInterface(sparXIPluginInfo::XID(), &back);
  InterfaceRef<xIUnknown> info(status == 0 ? static_cast<sparXIPluginInfo*>(back) : nullptr);
  if (status != 0 || back != plugin.object->Info()) {
    return "the export-GUI part does not give the object for \"sparXIPluginInfo\"" +
           StatusText(status);
  }
  void* again = nullptr;
  status = gui->QueryInterface(kExportGUIInterfaceName, &again);
  InterfaceRef<moXIExportGUI> same(status == 0 ? static_cast<moXIExportGUI*>(again) : nullptr);
  if (status != 0 || again != gui) {
    return "the export-GUI part does not give itself for \"moXIExportGUI\"" + StatusText(status);
  }
  return "";
}

std::string UnknownNameProblem(const StartedPlugin& plugin) {
  const long before = CountOf(plugin.object->Info());
  void* out = nullptr;
  const long status = plugin.library->QueryInterface(plugin.object->Info(), kUnknownName, &out);
  if (status == 0) {
    InterfaceRef<xIUnknown>(static_cast<sparXIPluginInfo*>(out)).Reset();
    return std::string("the unknown name \"") + kUnknownName + "\" is answered";
  }
  if (CountOf(plugin.object->Info()) != before) return "a refused lookup changes the count";
  return "";
}

std::string ModuleExportsProblem(const std::string& folder, std::string* file) {
  *file = ModuleFileName(PluginLibrary::kModuleName);
  const std::filesystem::path path =
      std::filesystem::u8path(folder) / std::filesystem::u8path(*file);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return "the folder holds no " + *file;
  std::string error;
  std::unique_ptr<DynamicLibrary> module = DynamicLibrary::Open(path.u8string(), &error);
  if (module == nullptr) return *file + " cannot be loaded: " + error;
  std::string missing;
  for (const char* name : {kPluginStartupName, kPluginQueryInterfaceName, kPluginShutdownName}) {
    if (module->Symbol(name) == nullptr)
      missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return missing.empty() ? "" : *file + " does not export " + missing;
}

// The strings GetInfo writes into the pointers that `mask` gives (bit i: pointer i).
long InfoWith(sparXIPluginInfo* info, int mask, const char* (&got)[3]) {
  return info->GetInfo((mask & 1) ? &got[0] : nullptr, (mask & 2) ? &got[1] : nullptr,
                       (mask & 4) ? &got[2] : nullptr);
}

struct Version {
  const char* text = nullptr;
  int32_t numbers[3] = {-1, -1, -1};
};

long VersionWith(sparXIPluginInfo* info, int mask, Version* got) {
  return info->GetVersion(
      (mask & 1) ? &got->text : nullptr, (mask & 2) ? &got->numbers[0] : nullptr,
      (mask & 4) ? &got->numbers[1] : nullptr, (mask & 8) ? &got->numbers[2] : nullptr);
}

bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

std::string InfoProblem(sparXIPluginInfo* info, const char* (&full)[3]) {
  if (long status = InfoWith(info, 7, full); status != 0) return "GetInfo" + StatusText(status);
  for (const char* text : full) {
    if (text == nullptr) return "GetInfo leaves a given pointer null";
  }
  for (int mask = 0; mask < 8; ++mask) {
    const char* got[3] = {nullptr, nullptr, nullptr};
    if (long status = InfoWith(info, mask, got); status != 0) {
      return "GetInfo with null pointers (mask " + std::to_string(mask) + ")" + StatusText(status);
    }
    for (int i = 0; i < 3; ++i) {
      if ((mask & (1 << i)) && !SameText(got[i], full[i])) {
        return "GetInfo writes another string when other pointers are null";
      }
    }
  }
  return "";
}

std::string VersionProblem(sparXIPluginInfo* info, Version* full) {
  if (long status = VersionWith(info, 15, full); status != 0)
    return "GetVersion" + StatusText(status);
  if (full->text == nullptr) return "GetVersion leaves the version string null";
  for (int mask = 0; mask < 16; ++mask) {
    Version got;
    if (long status = VersionWith(info, mask, &got); status != 0) {
      return "GetVersion with null pointers (mask " + std::to_string(mask) + ")" +
             StatusText(status);
    }
    if ((mask & 1) && !SameText(got.text, full->text)) {
      return "GetVersion writes another string when other pointers are null";
    }
    for (int i = 0; i < 3; ++i) {
      if ((mask & (2 << i)) && got.numbers[i] != full->numbers[i]) {
        return "GetVersion writes another number when other pointers are null";
      }
    }
  }
  return "";
}

}  // namespace

CheckResult CheckExports(const ValidateContext& context) {
  std::string file;
  const std::string problem = ModuleExportsProblem(context.pluginDir, &file);
  if (!problem.empty()) return Fail(problem);
  return Pass(file + " exports " + kPluginStartupName + ", " + kPluginQueryInterfaceName + " and " +
              kPluginShutdownName);
}

CheckResult CheckInterfaces(const ValidateContext& context) {
  StartedPlugin plugin;
  std::string reason;
  if (!Start(context, &plugin, &reason)) return Fail(reason);
  long status = 0;
  InterfaceRef<sparXIPluginInfo> info =
      plugin.object->Query<sparXIPluginInfo>(sparXIPluginInfo::XID(), &status);
  if (info.get() != plugin.object->Info()) {
    return Fail("\"sparXIPluginInfo\" does not give the object's own interface" +
                StatusText(status));
  }
  InterfaceRef<moXIExportGUI> gui =
      plugin.object->Query<moXIExportGUI>(kExportGUIInterfaceName, &status);
  if (!gui) return Fail("\"moXIExportGUI\" is not found" + StatusText(status));
  std::string problem = ExportPartProblem(plugin, gui.get());
  if (problem.empty()) problem = UnknownNameProblem(plugin);
  if (!problem.empty()) return Fail(problem);
  return Pass(
      "\"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its export-GUI part, "
      "which answers both names alike; \"" +
      std::string(kUnknownName) + "\" is refused");
}

CheckResult CheckSharedCount(const ValidateContext& context) {
  StartedPlugin plugin;
  std::string reason;
  if (!Start(context, &plugin, &reason)) return Fail(reason);
  sparXIPluginInfo* info = plugin.object->Info();
  const long start = CountOf(info);
  InterfaceRef<moXIExportGUI> gui = plugin.object->Query<moXIExportGUI>(kExportGUIInterfaceName);
  if (!gui) return Fail("\"moXIExportGUI\" is not found");
  if (CountOf(info) != start + 1 || CountOf(gui.get()) != start + 1) {
    return Fail("holding the export-GUI interface does not show in the object's count");
  }
  const long raised = gui->AddRef();
  const long lowered = info->Release();
  if (raised != start + 2 || lowered != start + 1) {
    return Fail(
        "AddRef through the export-GUI part and Release through the information part "
        "change different counts");
  }
  return Pass("one count: " + std::to_string(start) + " after Startup, " +
              std::to_string(start + 1) +
              " with the export-GUI interface held; AddRef and "
              "Release through different parts balance");
}

CheckResult CheckBalancedLookups(const ValidateContext& context) {
  StartedPlugin plugin;
  std::string reason;
  if (!Start(context, &plugin, &reason)) return Fail(reason);
  sparXIPluginInfo* info = plugin.object->Info();
  if (long count = CountOf(info); count != 1) {
    return Fail("the count after Startup is " + std::to_string(count) + ", not 1");
  }
  for (int round = 0; round < kLookupRounds; ++round) {
    for (const char* name : {sparXIPluginInfo::XID(), kExportGUIInterfaceName, kUnknownName}) {
      plugin.object->Query<xIUnknown>(name).Reset();
    }
  }
  if (long count = CountOf(info); count != 1) {
    return Fail("after balanced lookups the count is " + std::to_string(count) + ", not 1");
  }
  sparXIPluginInfo* second = nullptr;
  if (plugin.library->Startup(&second) != 0 || second == nullptr) {
    return Fail("a second sparPlugin_Startup fails");
  }
  if (long last = second->Release(); last != 0) {
    return Fail("the last Release returns " + std::to_string(last) +
                ": the object is not destroyed");
  }
  return Pass("the count is 1 after Startup and after " + std::to_string(3 * kLookupRounds) +
              " released lookups; the last Release returns 0 (the object is destroyed)");
}

CheckResult CheckInfoNullPointers(const ValidateContext& context) {
  StartedPlugin plugin;
  std::string reason;
  if (!Start(context, &plugin, &reason)) return Fail(reason);
  const char* info[3] = {nullptr, nullptr, nullptr};
  Version version;
  std::string problem = InfoProblem(plugin.object->Info(), info);
  if (problem.empty()) problem = VersionProblem(plugin.object->Info(), &version);
  if (!problem.empty()) return Fail(problem);
  return Pass(std::string("GetInfo \"") + info[0] + "\", \"" + info[1] + "\", \"" + info[2] +
              "\" and GetVersion \"" + version.text + "\" " + std::to_string(version.numbers[0]) +
              " " + std::to_string(version.numbers[1]) + " " + std::to_string(version.numbers[2]) +
              ", with every combination of null pointers");
}

}  // namespace ferrule_host
