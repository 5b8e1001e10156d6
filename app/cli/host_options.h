// The command line of a ferrule-host session run:
//   ferrule-host [--plugin-dir DIR] [--settings FILE] [--flags N] [SCRIPT | -]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ferrule_host {

struct HostOptions {
  std::string pluginDir;     // "" : the plug-in folder beside the program
  std::string settingsFile;  // "" : a "movie" record without tracks
  uint32_t flags = 0;        // creation flags
  std::string script;        // "" : the one action get; "-" : standard input
  bool help = false;
  bool version = false;
};

// Parses `args` (without the program name). False and what is wrong in `error`.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions* options,
                      std::string* error);

// The --help text.
std::string HostUsage();
// The help lines of --plugin-dir, --settings and --flags, which other commands share.
std::string SessionOptionsHelp();

}  // namespace ferrule_host
