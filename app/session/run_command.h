// The session run of ferrule-host: load the plug-in, create the panel, run the script.
//   ferrule-host [--plugin-dir DIR] [--settings FILE] [--flags N] [--format text|json]
//                [--strict] [SCRIPT | -]
// A non-zero status of CreateGUI or an action prints as the format says on `out` and, in
// words (status_meaning.h), one line on `err`.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "app/session/command_line.h"

namespace ferrule_host {

// `args` without the program name; `in` is the script for "-". Handles --help and
// --version. Exit status (exit_status.h): 0 done; 1 the plug-in cannot be loaded; 2 a bad
// command line, an unreadable settings file or a refused script (script_reader.h), or a
// script error (the message "ferrule-host: SCRIPT:LINE: ..." on `err`); 3 under --strict
// when the session ran but gave a non-zero status.
int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

// The --help text.
std::string HostUsage();

}  // namespace ferrule_host
