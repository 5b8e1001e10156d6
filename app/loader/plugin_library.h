// The plug-in as a host reaches it: a library in the plug-in folder with three exported C
// entry points (sdk/plugin_entry.h), and the object that sparPlugin_Startup makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loader/platform/dynamic_library.h"
#include "loader/plugin_entry_points.h"
#include "sdk/plugin_entry.h"
#include "sill/interface_ref.h"

namespace ferrule_host {

// The plug-in library of a folder and its three entry points. Unloaded when destroyed:
// every object of the plug-in must be gone by then.
class PluginLibrary {
 public:
  // The base name of the ferrule plug-in's own module (ModuleFileName(kModuleName)).
  static constexpr const char* kModuleName = "ferrule";
  // The path (UTF-8) of the module of `folder` that plugin_module.h picks; "" when none.
  static std::string ModulePath(const std::string& folder);

  // What keeps `folder` from holding a module, "" when it holds one: "the folder does not
  // exist", "the path is not a folder", or why plugin_module.h finds no module in it.
  static std::string FolderProblem(const std::string& folder);
  // What is wrong with the module of `folder` before it is loaded: FolderProblem, or the
  // file is not a complete shared library of this platform ("the plug-in library
  // \"...\" is damaged: ..."; library_file_check.h). "" when it may be loaded.
  static std::string ModuleProblem(const std::string& folder);

  // Loads the module of `folder`. Null and a message in `error` when ModuleProblem finds
  // one, the module cannot be loaded, or it lacks one of the entry points.
  static std::unique_ptr<PluginLibrary> Load(const std::string& folder, std::string* error);

  // All three non-null; valid while the library is loaded.
  const PluginEntryPoints& Entry() const { return entry_; }

 private:
  PluginLibrary(std::unique_ptr<DynamicLibrary> module, const PluginEntryPoints& entry)
      : module_(std::move(module)), entry_(entry) {}

  std::unique_ptr<DynamicLibrary> module_;
  PluginEntryPoints entry_;
};

// The plug-in object that sparPlugin_Startup made, shut down with sparPlugin_Shutdown when
// destroyed. The library behind `entry` must outlive it.
class PluginObject {
 public:
  // Null and a message in `error` when Startup fails or hands out no object.
  static std::unique_ptr<PluginObject> Start(const PluginEntryPoints& entry, std::string* error);
  ~PluginObject();
  PluginObject(const PluginObject&) = delete;
  PluginObject& operator=(const PluginObject&) = delete;

  sparXIPluginInfo* Info() const { return info_; }

  // sparPlugin_QueryInterface(name): on status 0 with an interface, a reference to it that
  // is released when dropped; otherwise an empty one. The status goes to `status` if given.
  template <class T>
  InterfaceRef<T> Query(const char* name, long* status = nullptr) const {
    void* out = nullptr;
    const long result = entry_.query_interface(info_, name, &out);
    if (status != nullptr) *status = result;
    return InterfaceRef<T>(result == 0 ? static_cast<T*>(out) : nullptr);
  }

 private:
  PluginObject(const PluginEntryPoints& entry, sparXIPluginInfo* info)
      : entry_(entry), info_(info) {}

  const PluginEntryPoints entry_;
  sparXIPluginInfo* info_;
};

}  // namespace ferrule_host
