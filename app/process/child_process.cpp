/*
 * Builds the outcomes for a child that exited, timed out, was stopped or never started. Each
 * function begins with a default ChildOutcome and sets only the end, the description and, where
 * there is one, the code; the fed-input flag and channel result keep their defaults for the caller
 * to fill in.
 */
#include "process/child_process.h"

#include <sstream>

#include "process/child_outcome.h"

namespace ferrule_host {

namespace {

// "2 s", "0.5 s": a time limit as the descriptions print it.
std::string SecondsText(double seconds) {
  std::ostringstream text;
  // A stream prints 2.0 as "2", where std::to_string would give "2.000000".
  text << seconds << " s";
  return text.str();
}

}  // namespace

ChildOutcome ExitedOutcome(long status) {
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kExited;
  outcome.code = status;
  outcome.description = "exited with status " + std::to_string(status);
  return outcome;
}

ChildOutcome TimedOutOutcome(double timeoutSeconds) {
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kTimedOut;
  outcome.description = "did not end within " + SecondsText(timeoutSeconds) + " and was killed";
  return outcome;
}

ChildOutcome StoppedOutcome(int signal) {
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kStopped;
  outcome.code = signal;
  outcome.description =
      "was killed as we were asked to stop (signal " + std::to_string(signal) + ")";
  return outcome;
}

ChildOutcome NotStartedOutcome(const std::string& program, const std::string& reason) {
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kNotStarted;
  outcome.description = "could not be started (\"" + program + "\": " + reason + ")";
  return outcome;
}

}  // namespace ferrule_host
