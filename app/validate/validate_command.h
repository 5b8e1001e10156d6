// ferrule-host validate: a conformance check of a plug-in folder (validate_options.h).
#pragma once

#include <ostream>

#include "app/validate/validate_options.h"

namespace ferrule_host {

// Runs the checks of `options`. Prints "PASS name: what was seen" or "FAIL name: what is
// wrong" for each check, then a summary. Exit status: 0 every check passed, 1 a check
// failed (exit_status.h).
int ValidateCommand(const ValidateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
