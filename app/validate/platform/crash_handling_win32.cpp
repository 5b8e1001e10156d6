#include <windows.h>

#include "validate/platform/crash_handling.h"

namespace ferrule_host {

namespace {

// An exception nobody handles ends the process with its code, past the debugger and the
// error report that the system would start otherwise.
LONG WINAPI EndWithTheExceptionCode(EXCEPTION_POINTERS*) {
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void EndAtOnceOnCrash() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndWithTheExceptionCode);
}

}  // namespace ferrule_host
