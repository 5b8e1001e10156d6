// ferrule-info: loads a plug-in library at run time, as a host does, through its three entry
// points only, and prints what its information interface says about it.
//
//   ferrule-info [--plugin-dir DIR]
//
// DIR defaults to the plug-in folder of the layout around the program
// (bin/../lib/ferrule/plugins/ferrule), as the build and the install lay it out. Exit status 0, 1
// when the plug-in cannot be used, 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "command/exit_status.h"
#include "loader/host_layout.h"
#include "loader/plugin_library.h"
#include "sdk/export_gui.h"
#include "sill/plugin_info.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "ferrule-info: %s\n", message.c_str());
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

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (argc == 3 && std::strcmp(argv[1], "--plugin-dir") == 0) {
    folder = argv[2];
  } else if (argc == 1) {
    folder = ferrule_host::DefaultPluginDir();
  } else {
    std::fprintf(stderr, "usage: ferrule-info [--plugin-dir DIR]\n");
    return ferrule_host::kExitBadInput;
  }
  std::string error;
  const auto library = ferrule_host::PluginLibrary::Load(folder, &error);
  if (library == nullptr) return Fail(folder + ": " + error);
  const auto plugin = ferrule_host::PluginObject::Start(library->Entry(), &error);
  if (plugin == nullptr) return Fail(error);

  std::printf("plug-in folder: %s\n", folder.c_str());
  PrintInfo(*plugin->Info());
  const bool has_gui = bool(plugin->Query<moXIExportGUI>(kExportGUIInterfaceName));
  std::printf("%s: %s\n", kExportGUIInterfaceName, has_gui ? "found" : "missing");
  return ferrule_host::kExitDone;
}
