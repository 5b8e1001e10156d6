// The built plug-in library, loaded with dlopen from the plug-in folder as a host loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entry_point_checks.h"

namespace {

class LoadedModule : public OpenedPlugin {
 public:
  LoadedModule(void* handle, const ferrule_host::PluginEntryPoints& entry)
      : OpenedPlugin(entry), handle_(handle) {}
  // Once the library is unloaded the pointers in Entry() lead nowhere, so objects obtained through
  // them must be gone before this runs.
  ~LoadedModule() override { dlclose(handle_); }

 private:
  void* handle_;
};

std::unique_ptr<OpenedPlugin> OpenModule() {
  const std::string path = std::string(FERRULE_PLUGIN_DIR) + "/libferrule.so";
  // RTLD_NOW resolves every undefined symbol at once, so a library with a missing one fails here
  // with a message instead of at some later call. RTLD_LOCAL keeps its symbols from serving
  // libraries loaded afterwards.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
    return nullptr;
  }
  return std::make_unique<LoadedModule>(
      handle,
      ferrule_host::FindEntryPoints([handle](const char* name) { return dlsym(handle, name); }));
}

INSTANTIATE_TEST_SUITE_P(Module, ObjectContract,
                         ::testing::Values(EntryPointSource{"dlopen", &OpenModule}),
                         EntryPointSourceName);

}  // namespace
