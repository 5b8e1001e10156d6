// The session run of ferrule-host: load the plug-in, create the panel, run the script.
//   ferrule-host [run] [--plugin-dir DIR] [--settings FILE] [--flags N] [SCRIPT | -]
#pragma once

#include <istream>
#include <ostream>

#include "app/session/command_line.h"

namespace ferrule_host {

// Runs the session of `options`; `in` is the script for "-". Exit status (exit_status.h): 0
// done; 1 the plug-in cannot be loaded; 2 an unreadable settings file or script, or a script
// error (the message "ferrule-host: SCRIPT:LINE: ..." on `err`).
int RunCommand(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
