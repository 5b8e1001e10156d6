#include "validate/platform/crash_handling.h"

namespace ferrule_host {

void EndAtOnceOnCrash() {
  // A signal that is not caught already ends the process with it.
}

}  // namespace ferrule_host
