// Running a program as a child process with a time limit (fork and exec on POSIX,
// CreateProcess on Windows). The validator starts itself this way, so that a plug-in that
// crashes or hangs takes only the child down.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ferrule_host {

struct ChildRequest {
  std::string program;            // the executable's path (UTF-8)
  std::vector<std::string> args;  // the words after the program's name
  // Variables set in the child's environment, over the ones it inherits from ours.
  std::vector<std::pair<std::string, std::string>> environment;
  double timeoutSeconds = 30;  // the child is killed when it runs longer
};

struct ChildOutcome {
  enum class End {
    kExited,      // `code` is its exit status
    kCrashed,     // `code` is the signal (POSIX) or the exception code (Windows)
    kTimedOut,    // killed after the time limit
    kNotStarted,  // the program could not be started
  };
  End end = End::kNotStarted;
  long code = 0;
  // What happened, to follow "the child ...": "exited with status 3", "was killed by signal
  // 11 (Segmentation fault)", "did not end within 2 s and was killed", ...
  std::string description;
};

// Runs the request's program to its end or its time limit. The child reads an empty input;
// what it writes, on standard output and error alike, goes to our standard error, so that
// our own standard output stays the caller's.
ChildOutcome RunChildProcess(const ChildRequest& request);

}  // namespace ferrule_host
