// The checks of ferrule-host validate: each runs on its own against the plug-in folder and
// says whether it passed, with what it saw or what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace ferrule_host {

struct ValidateContext {
  std::string pluginDir;
  uint32_t iterations = 0;  // random user sessions
  uint32_t seed = 0;        // of the first random session
};

// kNotRun: validate was stopped before the check ended.
enum class Verdict { kPass, kFail, kSkip, kNotRun };

// "pass", "fail", "skip", "not run": the verdict in the machine-read forms of the report.
inline const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "pass";
    case Verdict::kSkip:
      return "skip";
    case Verdict::kNotRun:
      return "not run";
    case Verdict::kFail:
      break;
  }
  return "fail";
}

struct CheckResult {
  Verdict verdict = Verdict::kFail;
  // What was seen when it passed, what is wrong when it failed, why it did not run.
  std::string detail;
  // A failure of the check's process rather than of the plug-in's answers: it crashed, hung,
  // exited, ran out of memory or flooded its channel.
  bool broke = false;
  // What the check's process wrote on its standard error and standard output.
  std::string errorOutput;
};

inline CheckResult ResultOf(Verdict verdict, std::string detail) {
  CheckResult result;
  result.verdict = verdict;
  result.detail = std::move(detail);
  return result;
}
inline CheckResult Pass(std::string detail) {
  return ResultOf(Verdict::kPass, std::move(detail));
}
inline CheckResult Fail(std::string reason) {
  return ResultOf(Verdict::kFail, std::move(reason));
}
inline CheckResult Skip(std::string reason) {
  return ResultOf(Verdict::kSkip, std::move(reason));
}
inline CheckResult NotRun(std::string reason) {
  return ResultOf(Verdict::kNotRun, std::move(reason));
}

using CheckFunction = CheckResult (*)(const ValidateContext& context);

}  // namespace ferrule_host
