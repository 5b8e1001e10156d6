// Programs that the benchmark runs: started with posix_spawn, so that nothing of this
// (large) process is copied, standard output to /dev/null, standard error shared with this
// process. Standard input is /dev/null, or a pipe that a feeder writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Writes a child's standard input to `fd`; false when the child stopped reading.
using InputFeeder = std::function<bool(int fd)>;

struct ChildExit {
  std::string error;  // "" when the program ran, was fed all its input and exited with 0
  bool ok() const { return error.empty(); }
};

// Runs `argv` (argv[0] is the program's path, searched in PATH when it holds no '/') and
// waits for it. The error names the program and what went wrong.
ChildExit RunChild(const std::vector<std::string>& argv, const InputFeeder& feed = nullptr);
