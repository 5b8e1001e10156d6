// ferrule-host serve: the plug-in's panel and dialog in a web browser (serve_options.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ferrule_host {

// `args` are the words after "serve". Prints the address to open on `out`, then serves
// until SIGINT or SIGTERM. Exit status (exit_status.h): 0 stopped; 1 the plug-in cannot be
// loaded or the port cannot be had; 2 a bad command line or settings file.
int ServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ferrule_host
