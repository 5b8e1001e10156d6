// Running a program as a child process with a time limit (posix_spawn on POSIX, so that
// nothing of a large caller is copied; CreateProcess on Windows). The validator starts itself
// this way, so that a plug-in that crashes or hangs takes only the child down; the benchmark
// runs the host and the measuring tools this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ferrule_host {

// Writes `size` bytes to the child's standard input; false when the child stopped reading.
using ChildInputWriter = std::function<bool(const char* data, size_t size)>;
// Feeds the child's standard input through the writer it is given, then returns: true when
// it wrote all it meant to. Called on the caller's thread while the child runs.
using ChildInputFeeder = std::function<bool(const ChildInputWriter& write)>;

struct ChildRequest {
  // The executable (UTF-8): a path, or a name without a folder that is searched in PATH.
  std::string program;
  std::vector<std::string> args;  // the words after the program's name
  // Variables set in the child's environment, over the ones it inherits from ours.
  std::vector<std::pair<std::string, std::string>> environment;
  double timeoutSeconds = 30;  // the child is killed when it runs longer
  // Its standard output thrown away instead of going to our standard error.
  bool discardOutput = false;
  // A file (UTF-8 path, made anew) that takes its standard error, and its standard output
  // unless discarded, instead of our standard error; "": none.
  std::string errorFile;
  // Its standard input; null: an empty input. A feeder that blocks on a child that neither
  // reads nor ends is not cut short by the time limit.
  ChildInputFeeder feedInput;
  // The child in a process group (POSIX) or job object (Windows) of its own, every process of
  // which is killed when the child ends, runs over its time or is stopped (stop_request.h):
  // nothing it starts outlives it. On Linux this process becomes a child subreaper, so that
  // the group's orphans are reaped here before RunChildProcess returns.
  bool ownGroup = false;
  // The most memory the child may take (POSIX: its address space, RLIMIT_AS, set just after
  // it starts and before its input is fed, so a child that reads its input first runs under
  // it from then on; Windows: a job memory limit); 0: no limit.
  uint64_t memoryLimitBytes = 0;
  // A result channel: a pipe that only this process reads, whose write end the child
  // inherits; its handle (a descriptor number on POSIX) is passed as the two arguments
  // `resultOption` NUMBER after `args`. "": no channel.
  std::string resultOption;
  size_t resultLimit = 1 << 20;  // bytes of the channel kept; more sets resultOverflowed
};

struct ChildOutcome {
  enum class End {
    kExited,      // `code` is its exit status
    kCrashed,     // `code` is the signal (POSIX) or the exception code (Windows)
    kTimedOut,    // killed after the time limit
    kNotStarted,  // the program could not be started
    kStopped,     // killed because this process was asked to stop (stop_request.h)
  };
  End end = End::kNotStarted;
  long code = 0;
  // What happened, to follow "the child ...": "exited with status 3", "was killed by signal
  // 11 (Segmentation fault)", "did not end within 2 s and was killed", ...
  std::string description;
  // False when the request's feeder did not write all it meant to (the child stopped reading).
  bool inputFed = true;
  // What the child wrote to its result channel, at most the request's resultLimit bytes.
  std::string result;
  bool resultOverflowed = false;  // it wrote more than resultLimit bytes
};

// Runs the request's program to its end or its time limit. What it writes on standard error
// (and standard output, unless discarded) goes to our standard error, so that our own
// standard output stays the caller's. On POSIX a feeder makes this process ignore SIGPIPE from
// then on, so that a child that stops reading fails a write instead of ending us.
ChildOutcome RunChildProcess(const ChildRequest& request);

}  // namespace ferrule_host
