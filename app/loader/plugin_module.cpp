#include "loader/plugin_module.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "loader/platform/dynamic_library.h"
#include "loader/platform/environment.h"

namespace ferrule_host {

namespace {

namespace fs = std::filesystem;

// The file names of the regular files of `folder` that are named as modules, sorted.
std::vector<std::string> ModuleFilesOf(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().u8string();
    if (!ModuleBaseName(name).empty() && entry->is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsRegularFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

// The folder's own name, also when its path ends in a separator.
std::string FolderName(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  return normal.filename().u8string();
}

// A module name is a file's base name: no separator, not "." or "..".
bool IsModuleName(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void ChoosePluginModule(const std::string& name) {
  if (!name.empty()) SetProcessEnvironmentVariable(kPluginModuleVariable, name);
}

std::string FindPluginModule(const std::string& folder, std::string* path) {
  const fs::path folderPath = fs::u8path(folder);
  if (const std::string chosen = EnvironmentVariable(kPluginModuleVariable); !chosen.empty()) {
    if (!IsModuleName(chosen)) {
      return std::string(kPluginModuleVariable) + " \"" + chosen + "\" is not a module name";
    }
    const fs::path module = folderPath / fs::u8path(ModuleFileName(chosen));
    if (!IsRegularFile(module)) {
      return "the folder holds no plug-in library named " + chosen + " (" +
             module.filename().u8string() + ")";
    }
    *path = module.u8string();
    return "";
  }
  const fs::path named = folderPath / fs::u8path(ModuleFileName(FolderName(folderPath)));
  if (IsRegularFile(named)) {
    *path = named.u8string();
    return "";
  }
  const std::vector<std::string> modules = ModuleFilesOf(folderPath);
  if (modules.empty()) return "the folder holds no plug-in library";
  if (modules.size() > 1) {
    return "the folder holds several plug-in libraries (" + Joined(modules) +
           "): choose one with --plugin NAME";
  }
  *path = (folderPath / fs::u8path(modules.front())).u8string();
  return "";
}

}  // namespace ferrule_host
