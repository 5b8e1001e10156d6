// How the process ends when it crashes, for the validator's child processes.
#pragma once

namespace ferrule_host {

// From now on a crash ends the process at once with its signal (POSIX, as by default) or
// its exception code (Windows: no error box, no debugger started, no error report), so that
// the process that waits for it learns what happened without delay.
void EndAtOnceOnCrash();

}  // namespace ferrule_host
