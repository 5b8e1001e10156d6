// The options of a session, as every command's command line gives them (command_line.h), in
// a header of their own: the session engine takes them without the command line's parser.
#pragma once

#include <cstdint>
#include <string>

#include "command/output_format.h"

namespace ferrule_host {

// The session options, and those of a session run (run only: script, format, strict).
struct HostOptions {
  std::string pluginDir;     // "" : the default folder (PluginDirOf, host_startup.h)
  std::string pluginName;    // --plugin: "" : the folder's one module (loader/plugin_module.h)
  std::string settingsFile;  // "" : a "movie" record without tracks
  uint32_t flags = 0;        // creation flags
  std::string script;        // the positional argument; "" : none given; "-" : stdin
  OutputFormat format = OutputFormat::kText;
  bool strict = false;  // any non-zero status of an action: exit 3
};

}  // namespace ferrule_host
