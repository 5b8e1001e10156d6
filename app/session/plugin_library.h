// The plug-in as a host reaches it: a library in the plug-in folder with three exported C
// entry points (sdk/plugin_entry.h), and the object that sparPlugin_Startup makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/session/interface_ref.h"
#include "app/session/platform/dynamic_library.h"
#include "sdk/plugin_entry.h"

namespace ferrule_host {

// The plug-in library of a folder and its three entry points. Unloaded when destroyed:
// every object of the plug-in must be gone by then.
class PluginLibrary {
 public:
  // The module's base name: the folder holds ModuleFileName(kModuleName).
  static constexpr const char* kModuleName = "ferrule";

  // Loads the module of `folder`. Null and a message in `error` when the folder holds no
  // module, it cannot be loaded, or it lacks one of the entry points.
  static std::unique_ptr<PluginLibrary> Load(const std::string& folder, std::string* error);

  int32_t Startup(sparXIPluginInfo** out) const { return startup_(out); }
  int32_t QueryInterface(sparXIPluginInfo* plugin, const char* name, void** out) const {
    return query_interface_(plugin, name, out);
  }
  int32_t Shutdown(sparXIPluginInfo* plugin) const { return shutdown_(plugin); }

 private:
  explicit PluginLibrary(std::unique_ptr<DynamicLibrary> module) : module_(std::move(module)) {}

  std::unique_ptr<DynamicLibrary> module_;
  sparPlugin_StartupFn startup_ = nullptr;
  sparPlugin_QueryInterfaceFn query_interface_ = nullptr;
  sparPlugin_ShutdownFn shutdown_ = nullptr;
};

// The plug-in object that sparPlugin_Startup made, shut down with sparPlugin_Shutdown when
// destroyed. The library must outlive it.
class PluginObject {
 public:
  // Null and a message in `error` when Startup fails or hands out no object.
  static std::unique_ptr<PluginObject> Start(const PluginLibrary& library, std::string* error);
  ~PluginObject();
  PluginObject(const PluginObject&) = delete;
  PluginObject& operator=(const PluginObject&) = delete;

  sparXIPluginInfo* Info() const { return info_; }

  // sparPlugin_QueryInterface(name): on status 0 with an interface, a reference to it that
  // is released when dropped; otherwise an empty one. The status goes to `status` if given.
  template <class T>
  InterfaceRef<T> Query(const char* name, long* status = nullptr) const {
    void* out = nullptr;
    const long result = library_.QueryInterface(info_, name, &out);
    if (status != nullptr) *status = result;
    return InterfaceRef<T>(result == 0 ? static_cast<T*>(out) : nullptr);
  }

 private:
  PluginObject(const PluginLibrary& library, sparXIPluginInfo* info)
      : library_(library), info_(info) {}

  const PluginLibrary& library_;
  sparXIPluginInfo* info_;
};

}  // namespace ferrule_host
