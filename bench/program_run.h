// The programs that the benchmark runs (the host, valgrind, /usr/bin/time), through the host's
// child-process runner: standard output thrown away, standard error shared with this process,
// standard input empty or fed.
#pragma once

#include <string>
#include <vector>

#include "process/child_process.h"

// Runs `argv` (argv[0] is the program's path, or a name searched in PATH) and waits for it.
// "" when the program ran, was fed all its input and exited with 0; else what went wrong,
// naming the program.
std::string RunProgram(const std::vector<std::string>& argv,
                       const ferrule_host::ChildInputFeeder& feed = nullptr);
