// The outcomes that RunChildProcess gives alike on every platform (child_process.h), made
// in one place so that their descriptions read the same.
#pragma once

#include <string>

#include "process/child_process.h"

namespace ferrule_host {

// kExited with `status`: "exited with status 3".
ChildOutcome ExitedOutcome(long status);
// kTimedOut: "did not end within 2 s and was killed".
ChildOutcome TimedOutOutcome(double timeoutSeconds);
// kStopped: "was killed as we were asked to stop (signal 15)".
ChildOutcome StoppedOutcome(int signal);
// kNotStarted: "could not be started (\"PROGRAM\": REASON)".
ChildOutcome NotStartedOutcome(const std::string& program, const std::string& reason);

}  // namespace ferrule_host
