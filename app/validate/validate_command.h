// ferrule-host validate: a conformance check of a plug-in folder (validate_options.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ferrule_host {

// `args` are the words after "validate". Prints "PASS name: what was seen" or
// "FAIL name: what is wrong" for each check, then a summary. Exit status: 0 every check
// passed, 1 a check failed, 2 a bad command line (exit_status.h).
int ValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
