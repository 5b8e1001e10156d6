// Loading a shared library at run time (dlopen on POSIX, LoadLibraryW on Windows).
#pragma once

#include <memory>
#include <string>

namespace ferrule_host {

// A loaded library, unloaded when destroyed. Every object and function that came from it
// must be gone by then.
class DynamicLibrary {
 public:
  // Loads the library at `path` (UTF-8). Null and the platform's reason in `error` when it
  // cannot be loaded.
  static std::unique_ptr<DynamicLibrary> Open(const std::string& path, std::string* error);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of the exported symbol `name`, or null when the library lacks it.
  void* Symbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// The file name of the loadable module `baseName` on this platform: "libferrule.so" on
// POSIX, "ferrule.dll" on Windows.
std::string ModuleFileName(const std::string& baseName);
// The base name of the module file `fileName` ("libNAME.so" on POSIX, "NAME.dll" on Windows,
// any case there); "" when the name is not a module's.
std::string ModuleBaseName(const std::string& fileName);

}  // namespace ferrule_host
