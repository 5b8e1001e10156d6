/*
 * Checks a plug-in folder, loads its module and runs the plug-in's startup and shutdown around one
 * object. Checks build on each other: Load asks ModuleProblem, which asks FolderProblem first, so
 * the file is opened only after both find nothing wrong. The entry points that Load collects go to
 * PluginObject::Start, whose object calls shutdown in its destructor. That object must therefore
 * be destroyed before the PluginLibrary.
 */
#include "loader/plugin_library.h"

#include "loader/platform/file_facts.h"
#include "loader/platform/library_file_check.h"
#include "loader/plugin_module.h"

namespace ferrule_host {

namespace {

// The first entry point missing from `entry`, or null.
const char* MissingEntryPoint(const PluginEntryPoints& entry) {
  if (entry.startup == nullptr) return kPluginStartupName;
  if (entry.query_interface == nullptr) return kPluginQueryInterfaceName;
  if (entry.shutdown == nullptr) return kPluginShutdownName;
  return nullptr;
}

}  // namespace

std::string PluginLibrary::ModulePath(const std::string& folder) {
  std::string path;
  // The returned reason is dropped; on failure FindPluginModule leaves `path` untouched, so the
  // result stays empty.
  FindPluginModule(folder, &path);
  return path;
}

std::string PluginLibrary::FolderProblem(const std::string& folder) {
  const FileKind kind = KindOfFile(folder);
  // Tested first because a missing path also differs from kDirectory and would otherwise get the
  // wrong message.
  if (kind == FileKind::kMissing) return "the folder does not exist";
  if (kind != FileKind::kDirectory) return "the path is not a folder";
  std::string path;
  return FindPluginModule(folder, &path);
}

std::string PluginLibrary::ModuleProblem(const std::string& folder) {
  if (std::string problem = FolderProblem(folder); !problem.empty()) return problem;
  const std::string path = ModulePath(folder);
  const std::string damage = LibraryFileProblem(path);
  return damage.empty() ? "" : "the plug-in library \"" + path + "\" is damaged: it " + damage;
}

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::string& folder, std::string* error) {
  if (std::string problem = ModuleProblem(folder); !problem.empty()) {
    if (error != nullptr) *error = problem;
    return nullptr;
  }
  std::unique_ptr<DynamicLibrary> module = DynamicLibrary::Open(ModulePath(folder), error);
  if (module == nullptr) return nullptr;
  const PluginEntryPoints entry =
      FindEntryPoints([&module](const char* name) { return module->Symbol(name); });
  // Checked before construction, so Entry() can promise three non-null pointers; the early return
  // also destroys `module`.
  if (const char* missing = MissingEntryPoint(entry)) {
    if (error != nullptr) *error = std::string("the plug-in library does not export ") + missing;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<PluginLibrary>(new PluginLibrary(std::move(module), entry));
}

std::unique_ptr<PluginObject> PluginObject::Start(const PluginEntryPoints& entry,
                                                  std::string* error) {
  sparXIPluginInfo* info = nullptr;
  const int32_t status = entry.startup(&info);
  // Status 0 without an object counts as failure too, because the destructor passes info_ to
  // shutdown unchecked.
  if (status != 0 || info == nullptr) {
    if (error != nullptr) {
      *error = "sparPlugin_Startup failed with status " + std::to_string(status);
    }
    // A failed start may still have handed out an object: it is not ours to keep.
    if (info != nullptr) entry.shutdown(info);
    return nullptr;
  }
  return std::unique_ptr<PluginObject>(new PluginObject(entry, info));
}

PluginObject::~PluginObject() {
  entry_.shutdown(info_);
}

}  // namespace ferrule_host
