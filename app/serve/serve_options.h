// The command line of the browser preview, ferrule-host serve (run as ferrule-serve):
//   ferrule-host serve [--port N] [--record FILE] [--plugin-dir DIR] [--settings FILE]
//                      [--flags N]
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/command_line.h"

namespace ferrule_host {

// The command's name: ferrule-host serve starts ferrule-serve with the words after it.
constexpr const char* kServeCommandName = "serve";
constexpr int kDefaultServePort = 8765;

struct ServeOptions {
  int port = kDefaultServePort;  // 0: a free port
  std::string recordPath;        // "" : the session's script lines are kept nowhere
  HostOptions host;              // --plugin-dir, --settings, --flags; no script
};

// Gives `command` (ferrule-host's serve, or ferrule-serve's root) serve's description and
// options, bound to `options`. --port refuses what is not a port number.
void DefineServeCommand(CLI::App& command, ServeOptions& options);

// ferrule-serve's command line: `args` (the words after "serve") parsed as ParseCommandLine
// does, the command's path being "ferrule-host serve".
std::optional<int> ParseServeCommandLine(const std::vector<std::string>& args,
                                         ServeOptions* options, std::ostream& out,
                                         std::ostream& err);

}  // namespace ferrule_host
