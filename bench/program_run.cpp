#include "program_run.h"

namespace {

// Only a guard against a hang: the longest run (a session of many rounds under valgrind)
// takes well below it.
constexpr double kRunLimitSeconds = 3600;

}  // namespace

std::string RunProgram(const std::vector<std::string>& argv,
                       const ferrule_host::ChildInputFeeder& feed) {
  ferrule_host::ChildRequest request;
  request.program = argv.at(0);
  request.args.assign(argv.begin() + 1, argv.end());
  request.timeoutSeconds = kRunLimitSeconds;
  request.discardOutput = true;
  request.feedInput = feed;
  const ferrule_host::ChildOutcome outcome = ferrule_host::RunChildProcess(request);
  const bool exitedWell =
      outcome.end == ferrule_host::ChildOutcome::End::kExited && outcome.code == 0;
  if (!exitedWell) return request.program + " " + outcome.description;
  if (!outcome.inputFed) return request.program + " stopped reading its input";
  return "";
}
