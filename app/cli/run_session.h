// A ferrule-host session run: load the plug-in, create the panel, run the script.
#pragma once

#include <istream>
#include <ostream>

#include "app/cli/host_options.h"

namespace ferrule_host {

// Exit status: 0 done; 1 the plug-in cannot be loaded; 2 an unreadable settings file or
// script, or a script error (the message "ferrule-host: SCRIPT:LINE: ..." on `err`).
// `in` is the script for "-".
int RunSession(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
