// The command line of the browser preview:
//   ferrule-host serve [--port N] [--record FILE] [--plugin-dir DIR] [--settings FILE] [--flags N]
#pragma once

#include <string>
#include <vector>

#include "app/session/command_line.h"

namespace ferrule_host {

// The command's name: ferrule-host serve starts ferrule-serve with the words after it.
constexpr const char* kServeCommandName = "serve";
constexpr int kDefaultServePort = 8765;

struct ServeOptions {
  int port = kDefaultServePort;  // 0: a free port
  std::string recordPath;        // --record FILE: the session's script appended to FILE
  HostOptions host;              // --plugin-dir, --settings, --flags, --help; no script
};

// Parses `args` (the words after "serve"). False and what is wrong in `error`.
bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions* options,
                       std::string* error);

// The --help text.
std::string ServeUsage();

}  // namespace ferrule_host
