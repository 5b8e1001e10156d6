/*
 * Puts DynamicLibrary on dlopen, dlsym and dlclose, and turns module names into file names and
 * back. Open builds an object only from a non-null handle, so Symbol and the destructor use
 * handle_ unchecked.
 */
#include <dlfcn.h>

#include "loader/platform/dynamic_library.h"

namespace ferrule_host {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  // RTLD_LOCAL: the plug-in's symbols stay its own; the host reaches it only by dlsym.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message once it has given it, so it is called once and kept.
    const char* reason = dlerror();
    if (error != nullptr) *error = reason != nullptr ? reason : "dlopen failed";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
  dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const {
  return dlsym(handle_, name);
}

std::string ModuleFileName(const std::string& baseName) {
  return "lib" + baseName + ".so";
}

std::string ModuleBaseName(const std::string& fileName) {
  const std::string prefix = "lib", suffix = ".so";
  // Something must stand between prefix and suffix: "lib.so" (6 characters) gives "",
  // "libferrule.so" (13) gives the 7 of "ferrule".
  if (fileName.size() <= prefix.size() + suffix.size()) return "";
  if (fileName.compare(0, prefix.size(), prefix) != 0) return "";
  if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return "";
  return fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
}

}  // namespace ferrule_host
