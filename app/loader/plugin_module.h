// Which file of a plug-in folder is its module, whatever the plug-in's name:
//   1. the module named by FERRULE_PLUGIN (set by --plugin NAME) when that is set;
//   2. else the module named for the folder (lib/ferrule/plugins/NAME/ holds NAME's);
//   3. else the one module of the folder.
// Module files are named as the platform names them (dynamic_library.h: ModuleFileName).
#pragma once

#include <string>

namespace ferrule_host {

constexpr const char* kPluginModuleVariable = "FERRULE_PLUGIN";

// Makes `name` the module that every plug-in folder is to load, in this process and the ones
// it starts (FERRULE_PLUGIN); "" leaves the choice as the environment has it.
void ChoosePluginModule(const std::string& name);

// The module file of `folder` (an existing folder) into `path`, "" returned; or what keeps the
// folder from having one: "the folder holds no plug-in library", "... no plug-in library
// named NAME (FILE)", "... several plug-in libraries (FILE, FILE): choose one with --plugin
// NAME". `path` is left alone then.
std::string FindPluginModule(const std::string& folder, std::string* path);

}  // namespace ferrule_host
