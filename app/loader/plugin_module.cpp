#include "loader/plugin_module.h"

#include <algorithm>
#include <vector>

#include "loader/file_path.h"
#include "loader/platform/dynamic_library.h"
#include "loader/platform/environment.h"
#include "loader/platform/file_facts.h"

namespace ferrule_host {

namespace {

// The file names of the regular files of `folder` (a link counts as what it names) that are
// named as modules, sorted.
std::vector<std::string> ModuleFilesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : EntriesOf(folder)) {
    if (!ModuleBaseName(entry.name).empty() &&
        KindOfFile(JoinPath(folder, entry.name)) == FileKind::kRegular) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The folder's own name, also when its path ends in a separator; "" for a root or ".".
std::string FolderName(const std::string& folder) {
  const std::string normal = NormalPath(folder);
  std::string name = normal.substr(ParentFolder(normal).size());
  name.erase(0, name.find_first_not_of("/\\"));
  return name == "." || name == ".." ? "" : name;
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
  if (const std::string chosen = EnvironmentVariable(kPluginModuleVariable); !chosen.empty()) {
    if (!IsModuleName(chosen)) {
      return std::string(kPluginModuleVariable) + " \"" + chosen + "\" is not a module name";
    }
    const std::string module = JoinPath(folder, ModuleFileName(chosen));
    if (KindOfFile(module) != FileKind::kRegular) {
      return "the folder holds no plug-in library named " + chosen + " (" + ModuleFileName(chosen) +
             ")";
    }
    *path = module;
    return "";
  }
  if (const std::string name = FolderName(folder); !name.empty()) {
    const std::string named = JoinPath(folder, ModuleFileName(name));
    if (KindOfFile(named) == FileKind::kRegular) {
      *path = named;
      return "";
    }
  }
  const std::vector<std::string> modules = ModuleFilesOf(folder);
  if (modules.empty()) return "the folder holds no plug-in library";
  if (modules.size() > 1) {
    return "the folder holds several plug-in libraries (" + Joined(modules) +
           "): choose one with --plugin NAME";
  }
  *path = JoinPath(folder, modules.front());
  return "";
}

}  // namespace ferrule_host
