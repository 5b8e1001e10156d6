/*
 * Turns the relative folders that the build defines into normalised paths that start at the
 * running program's folder. When that folder is unknown (""), JoinPath leaves them relative.
 */
#include "loader/host_layout.h"

#include "loader/file_path.h"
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
  return NormalPath(JoinPath(ExecutableDirectory(), relative));
}

}  // namespace

std::string DefaultPluginDir() {
  return BesideProgram(FERRULE_PLUGIN_DIR_FROM_PROGRAM);
}

std::string StringTablePath() {
  // The macro must be a string literal, since adjacent literals join at compile time.
  return BesideProgram(FERRULE_DATA_DIR_FROM_PROGRAM "/loom_strings.xml");
}

}  // namespace ferrule_host
