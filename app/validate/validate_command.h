// ferrule-host validate: a conformance check of a plug-in folder (validate_options.h).
#pragma once

#include <ostream>

#include "validate/check_list.h"
#include "validate/validate_options.h"

namespace ferrule_host {

// Runs the checks of `engine` (check_list.h) that `options` select on the plug-in folder that
// plugin_search.h finds, each in a child process of the running program (isolated_check.h), and
// prints the report (validate_report.h) to `out`, also as JUnit XML to options.junitPath when
// given; with options.list, prints the checks' names instead. Refusals go to `err`. Exit status
// (exit_status.h): 0 no check failed, 1 a check failed, 2 bad options (an unknown check in
// options.only, a timeout outside (0, 86400] seconds, a JUnit file that cannot be written,
// or nothing left to check). options.format gives the report's form.
// In a process that a validator started for one check, runs that check alone instead.
int ValidateCommand(const ValidateOptions& options, const CheckEngine& engine, std::ostream& out,
                    std::ostream& err);

}  // namespace ferrule_host
