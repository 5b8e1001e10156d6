#include "loader/host_layout.h"

#include <filesystem>

#include "loader/platform/executable_path.h"

#ifndef FERRULE_PLUGIN_DIR_FROM_PROGRAM
#error "FERRULE_PLUGIN_DIR_FROM_PROGRAM must be defined by the build"
#endif
#ifndef FERRULE_DATA_DIR_FROM_PROGRAM
#error "FERRULE_DATA_DIR_FROM_PROGRAM must be defined by the build"
#endif

namespace ferrule_host {

namespace {

std::string BesideProgram(const char* relative) {
  const std::filesystem::path path =
      std::filesystem::u8path(ExecutableDirectory()) / std::filesystem::u8path(relative);
  return path.lexically_normal().u8string();
}

}  // namespace

std::string DefaultPluginDir() {
  return BesideProgram(FERRULE_PLUGIN_DIR_FROM_PROGRAM);
}

std::string StringTablePath() {
  return BesideProgram(FERRULE_DATA_DIR_FROM_PROGRAM "/loom_strings.xml");
}

}  // namespace ferrule_host
