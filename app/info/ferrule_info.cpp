// ferrule-info: loads a plug-in library at run time, as a host does, through its three entry
// points only, and prints what its information interface says about it.
//
//   ferrule-info [--plugin-dir DIR] [--plugin NAME]
//
// DIR defaults to the plug-in folder of the layout around the program
// (bin/../lib/ferrule/plugins/ferrule), as the build and the install lay it out; NAME picks
// the module of a folder that holds several (loader/plugin_module.h). It prints the folder
// and the module it loaded first. The command
// line is parsed as ferrule-host's is (command/command_line.h); the exit statuses are in
// command/exit_status.h.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/exit_status.h"
#include "loader/host_layout.h"
#include "loader/plugin_library.h"
#include "loader/plugin_module.h"
#include "sdk/export_gui.h"
#include "sill/plugin_info.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* kProgramName = "ferrule-info";

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
  return ferrule_host::kExitPluginFailed;
}

void PrintInfo(sparXIPluginInfo& info) {
  const char* name = "";
  const char* author = "";
  const char* copyright = "";
  const char* version = "";
  int32_t numbers[3] = {0, 0, 0};
  info.GetInfo(&name, &author, &copyright);
  info.GetVersion(&version, &numbers[0], &numbers[1], &numbers[2]);
  std::printf("name: %s\nauthor: %s\ncopyright: %s\nversion: %s %d.%d.%d\n", name, author,
              copyright, version, numbers[0], numbers[1], numbers[2]);
}

// The plug-in folder the command line names (the default one when none is given) and the
// module it picks ("" for the folder's own), or the exit status of a command line that is not
// to run.
std::optional<int> ParseInfoCommandLine(const std::vector<std::string>& args, std::string* folder,
                                        std::string* module) {
  CLI::App command{
      "Loads the plug-in through its three entry points, as a host does, and prints what\n"
      "its information interface says about it.",
      kProgramName};
  ferrule_host::SetUpCommand(command);
  const CLI::Option* given = ferrule_host::AddFolderOption(
      command, folder, "the plug-in folder; default: the one installed\nwith this program");
  ferrule_host::AddPluginNameOption(command, module);
  command.set_version_flag("--version", std::string(kProgramName) + ' ' + FERRULE_VERSION,
                           "print the version and exit");
  command.footer(ferrule_host::kInfoExitStatusHelp);
  if (auto exit = ferrule_host::ParseCommandLine(command, args, std::cout, std::cerr)) return exit;
  if (given->count() == 0) *folder = ferrule_host::DefaultPluginDir();
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string module;
  if (const auto exit = ParseInfoCommandLine({argv + 1, argv + argc}, &folder, &module)) {
    return *exit;
  }
  ferrule_host::ChoosePluginModule(module);
  std::string error;
  const auto library = ferrule_host::PluginLibrary::Load(folder, &error);
  if (library == nullptr) return Fail(folder + ": " + error);
  const auto plugin = ferrule_host::PluginObject::Start(library->Entry(), &error);
  if (plugin == nullptr) return Fail(error);

  std::printf("plug-in folder: %s\n", folder.c_str());
  std::printf("plug-in library: %s\n", ferrule_host::PluginLibrary::ModulePath(folder).c_str());
  PrintInfo(*plugin->Info());
  const bool has_gui = bool(plugin->Query<moXIExportGUI>(kExportGUIInterfaceName));
  std::printf("%s: %s\n", kExportGUIInterfaceName, has_gui ? "found" : "missing");
  return ferrule_host::kExitDone;
}
