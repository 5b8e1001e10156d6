// ferrule-info: loads a plug-in library at run time, as a host does, through its three entry
// points only, and prints what its information interface says about it.
//
//   ferrule-info [--plugin-dir DIR]
//
// DIR defaults to the plug-in folder beside the program's own (bin/../plugins/ferrule), as
// the build and the install lay it out. Exit status 0, or 1 when the plug-in cannot be used.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/plugin_info.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace fs = std::filesystem;

namespace {

// The loaded library, closed when this goes; lookups of missing names give null.
class PluginLibrary {
 public:
  explicit PluginLibrary(const fs::path& file);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  template <typename Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(FindSymbol(name));
  }

 private:
  void* FindSymbol(const char* name) const;

  void* handle_ = nullptr;
  std::string error_;
};

#if defined(_WIN32)
PluginLibrary::PluginLibrary(const fs::path& file) {
  handle_ = reinterpret_cast<void*>(LoadLibraryW(file.c_str()));
  if (handle_ == nullptr) error_ = "LoadLibrary error " + std::to_string(GetLastError());
}
PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}
void* PluginLibrary::FindSymbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}
fs::path ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) >= path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  return path;
}
#else
PluginLibrary::PluginLibrary(const fs::path& file) {
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) error_ = dlerror();
}
PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}
void* PluginLibrary::FindSymbol(const char* name) const { return dlsym(handle_, name); }
fs::path ProgramFile() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
}
#endif

fs::path DefaultPluginFolder() {
  return ProgramFile().parent_path().parent_path() / FERRULE_PLUGIN_SUBDIR;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "ferrule-info: %s\n", message.c_str());
  return 1;
}

// Prints the information interface's strings and numbers, and whether the export-GUI
// interface is there. Balances every reference it takes.
int PrintPlugin(const PluginLibrary& library) {
  const auto startup = library.Find<sparPlugin_StartupFn>(kPluginStartupName);
  const auto query = library.Find<sparPlugin_QueryInterfaceFn>(kPluginQueryInterfaceName);
  const auto shutdown = library.Find<sparPlugin_ShutdownFn>(kPluginShutdownName);
  if (startup == nullptr || query == nullptr || shutdown == nullptr) {
    return Fail("the library lacks one of its three entry points");
  }
  sparXIPluginInfo* plugin = nullptr;
  if (startup(&plugin) != 0 || plugin == nullptr) return Fail("sparPlugin_Startup failed");

  const char* name = "";
  const char* author = "";
  const char* copyright = "";
  const char* version = "";
  int32_t numbers[3] = {0, 0, 0};
  plugin->GetInfo(&name, &author, &copyright);
  plugin->GetVersion(&version, &numbers[0], &numbers[1], &numbers[2]);
  std::printf("name: %s\nauthor: %s\ncopyright: %s\nversion: %s %d.%d.%d\n", name, author,
              copyright, version, numbers[0], numbers[1], numbers[2]);

  void* gui = nullptr;
  const int32_t status = query(plugin, kExportGUIInterfaceName, &gui);
  std::printf("%s: %s\n", kExportGUIInterfaceName,
              status == 0 && gui != nullptr ? "found" : "missing");
  if (status == 0 && gui != nullptr) static_cast<moXIExportGUI*>(gui)->Release();
  shutdown(plugin);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder;
  if (argc == 3 && std::strcmp(argv[1], "--plugin-dir") == 0) {
    folder = argv[2];
  } else if (argc == 1) {
    folder = DefaultPluginFolder();
  } else {
    std::fprintf(stderr, "usage: ferrule-info [--plugin-dir DIR]\n");
    return 2;
  }
  const fs::path file = folder / FERRULE_PLUGIN_FILE;
  const PluginLibrary library(file);
  if (!library.Loaded()) return Fail("cannot load " + file.string() + ": " + library.Error());
  std::printf("plug-in: %s\n", file.string().c_str());
  return PrintPlugin(library);
}
