/*
 * Loads the plug-in module, resolves its three entry points, and wraps the object its startup
 * hands out so that destruction shuts it down. A PluginLibrary exists for callers only with every
 * entry point resolved, so its calls need no null checks.
 */
#include "app/session/plugin_library.h"

#include <filesystem>

namespace ferrule_host {

namespace {

template <class Fn>
bool Resolve(const DynamicLibrary& module, const char* name, Fn* fn, std::string* error) {
  *fn = reinterpret_cast<Fn>(module.Symbol(name));
  if (*fn == nullptr && error != nullptr) {
    *error = std::string("the plug-in library does not export ") + name;
  }
  return *fn != nullptr;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::string& folder, std::string* error) {
  const std::filesystem::path path =
      std::filesystem::u8path(folder) / std::filesystem::u8path(ModuleFileName(kModuleName));
  std::error_code ignored;
  // The error_code overload keeps a file system failure from throwing; it counts as no library.
  if (!std::filesystem::is_regular_file(path, ignored)) {
    if (error != nullptr) *error = "the folder holds no plug-in library";
    return nullptr;
  }
  std::unique_ptr<DynamicLibrary> module = DynamicLibrary::Open(path.u8string(), error);
  if (module == nullptr) return nullptr;
  // The library owns the module from here on, so a missing entry point below also drops the module
  // on return.
  std::unique_ptr<PluginLibrary> library(new PluginLibrary(std::move(module)));
  const DynamicLibrary& loaded = *library->module_;
  if (!Resolve(loaded, kPluginStartupName, &library->startup_, error) ||
      !Resolve(loaded, kPluginQueryInterfaceName, &library->query_interface_, error) ||
      !Resolve(loaded, kPluginShutdownName, &library->shutdown_, error)) {
    return nullptr;
  }
  return library;
}

std::unique_ptr<PluginObject> PluginObject::Start(const PluginLibrary& library,
                                                  std::string* error) {
  sparXIPluginInfo* info = nullptr;
  const int32_t status = library.Startup(&info);
  // Status 0 without an object is a failure too, and the message then reports status 0.
  if (status != 0 || info == nullptr) {
    if (error != nullptr) {
      *error = "sparPlugin_Startup failed with status " + std::to_string(status);
    }
    // A failed start may still have handed out an object: it is not ours to keep.
    if (info != nullptr) library.Shutdown(info);
    return nullptr;
  }
  return std::unique_ptr<PluginObject>(new PluginObject(library, info));
}

// Calls through the library reference, which is why the library must still be loaded here.
PluginObject::~PluginObject() {
  library_.Shutdown(info_);
}

}  // namespace ferrule_host
