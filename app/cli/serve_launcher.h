// ferrule-host serve: the browser preview runs as ferrule-serve, the program beside this one,
// so that a session run never loads the HTTP libraries. POSIX builds only.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ferrule_host {

// The program's file name, in the folder of ferrule-host.
constexpr const char* kServeProgram = "ferrule-serve";

// Replaces this process with ferrule-serve and `args` (the words after "serve"), with no
// shell in between: its output, signals and exit status are those of ferrule-host serve.
// Returns only when it cannot be started: a message on `err` and the exit status 1.
int StartServe(const std::vector<std::string>& args, std::ostream& err);

}  // namespace ferrule_host
