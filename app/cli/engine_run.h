// ferrule-host run through the session engine's C interface (engine/session_engine.h), the
// one way every build's command line runs a session: the script "-" is read from `in`, the
// output written to `out`, the messages to `err`.
#pragma once

#include <istream>
#include <ostream>

#include "command/command_line.h"

namespace ferrule_host {

// The exit status of the run (run/run_command.h); 1 with a message when the engine is of
// another interface version.
int RunInEngine(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
