// The ferrule-host program behind main(): the command line to an exit status.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace ferrule_host {

// `args` without the program name.
int HostMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

}  // namespace ferrule_host
