// ferrule-host's command line, one CLI11 tree: the session run (the command when none is
// named, also "run"), validate and, in builds with the preview, serve, each with its options.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "validate/validate_options.h"

namespace ferrule_host {

struct HostCommand {
  enum class Kind { kRun, kValidate, kServe };
  Kind kind = Kind::kRun;
  HostOptions run;                 // kRun
  ValidateOptions validate;        // kValidate
  std::vector<std::string> serve;  // kServe: the words after "serve", checked already
};

// Parses `args` (without the program's name) into `*command`, as ParseCommandLine does
// (command_line.h): nullopt to run it, else the exit status after the help, the version or
// the refusal was printed. A command's options come after its name; a script that is no
// file and whose name is near a command's is refused as that command mistyped.
std::optional<int> ParseHostCommandLine(const std::vector<std::string>& args, HostCommand* command,
                                        std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
