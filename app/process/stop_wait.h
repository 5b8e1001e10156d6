// What RunChildProcess waits on beside its child to learn of a stop request (stop_request.h).
#pragma once

namespace ferrule_host {

#ifdef _WIN32
// A manual-reset event, set once stop is asked; null before StopOnTerminationSignals.
void* StopRequestEvent();
#else
// A descriptor that becomes readable once stop is asked, and stays so; -1 before
// StopOnTerminationSignals.
int StopRequestDescriptor();
#endif

}  // namespace ferrule_host
