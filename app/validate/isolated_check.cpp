#include "validate/isolated_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "loader/platform/environment.h"
#include "loader/platform/executable_path.h"
#include "process/child_process.h"
#include "validate/platform/crash_handling.h"

namespace ferrule_host {

namespace {

// The result in the file at `path`: the verdict's name on the first line, the detail after it.
// False when there is none (no file, or no verdict).
bool ReadResult(const std::string& path, CheckResult* result) {
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  std::string word;
  if (!std::getline(file, word)) return false;
  const Verdict verdicts[] = {Verdict::kPass, Verdict::kFail, Verdict::kSkip};
  for (const Verdict verdict : verdicts) {
    if (word == VerdictName(verdict)) {
      result->verdict = verdict;
      result->detail.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      return true;
    }
  }
  return false;
}

ChildRequest RequestFor(const NamedCheck& check, const ValidateContext& context,
                        double timeoutSeconds, const std::string& resultPath) {
  ChildRequest request;
  request.program = ExecutablePath();
  request.args = {"validate",
                  "--plugin-dir",
                  context.pluginDir,
                  "--iterations",
                  std::to_string(context.iterations),
                  "--seed",
                  std::to_string(context.seed)};
  request.environment = {{kCheckVariable, check.name}, {kResultVariable, resultPath}};
  request.timeoutSeconds = timeoutSeconds;
  return request;
}

// What the failure of a child that ended as `outcome` says first.
const char* EndWord(ChildOutcome::End end) {
  switch (end) {
    case ChildOutcome::End::kCrashed:
      return "crashed";
    case ChildOutcome::End::kTimedOut:
      return "hung";
    case ChildOutcome::End::kNotStarted:
      return "not started";
    case ChildOutcome::End::kExited:
      break;
  }
  return "exited";
}

}  // namespace

CheckResult RunIsolatedCheck(const NamedCheck& check, const ValidateContext& context,
                             double timeoutSeconds, const ScratchFolder& scratch) {
  const std::string resultPath = scratch.File(check.name + ".result");
  const ChildOutcome outcome =
      RunChildProcess(RequestFor(check, context, timeoutSeconds, resultPath));
  CheckResult result;
  const bool gaveResult = ReadResult(resultPath, &result);
  const bool endedWell = outcome.end == ChildOutcome::End::kExited && outcome.code == 0;
  if (gaveResult && endedWell) return result;
  std::string reason =
      std::string(EndWord(outcome.end)) + ": the check's process " + outcome.description;
  if (!gaveResult) return Fail(reason + " before giving a result");
  return Fail(reason + " after the check gave \"" + VerdictName(result.verdict) + ": " +
              result.detail + "\"");
}

std::string IsolatedCheckName() {
  return EnvironmentVariable(kCheckVariable);
}

int RunCheckAsChild(const std::string& name, const ValidateContext& context) {
  const NamedCheck* check = FindCheck(name);
  if (check == nullptr) return 1;
  EndAtOnceOnCrash();
  const CheckResult result = check->run(context);
  std::ofstream file(std::filesystem::u8path(EnvironmentVariable(kResultVariable)),
                     std::ios::binary | std::ios::trunc);
  file << VerdictName(result.verdict) << '\n' << result.detail;
  file.close();
  return file ? 0 : 1;
}

}  // namespace ferrule_host
