// A request to stop that SIGTERM and SIGINT make (Windows: Ctrl+C, Ctrl+Break, the console
// closed), instead of ending the process at once: RunChildProcess kills its child (and the
// child's group) and gives kStopped, now and in every later run, and the caller sums up.
#pragma once

namespace ferrule_host {

// From now on the signals above set the request instead of ending this process. Call once,
// before any thread is started.
void StopOnTerminationSignals();

// The signal that asked to stop (SIGINT 2, SIGTERM 15; on Windows Ctrl+C counts as 2, the
// rest as 15); 0 while none did.
int StopSignal();

}  // namespace ferrule_host
