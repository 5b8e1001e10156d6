#include "validate/isolated_check.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <random>
#include <string_view>
#include <utility>

#include "command/exit_status.h"
#include "loader/platform/executable_path.h"
#include "process/child_process.h"
#include "process/result_channel.h"
#include "validate/call_trail.h"
#include "validate/platform/crash_handling.h"

namespace ferrule_host {

namespace {

constexpr size_t kResultLimit = 1 << 20;
constexpr const char* kOverMemoryWord = "memory";
constexpr size_t kCallsShown = 8;  // of the trail of a check whose process broke
constexpr const char* kErrorFileName = "check-output.txt";

// ASan and TSan reserve terabytes of address space as they start: under an address-space
// limit their processes fail at once, so a sanitizer build runs its checks without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

// 128 random bits as hexadecimal digits: the secret a child's result must begin with.
std::string NewSecret() {
  static const char digits[] = "0123456789abcdef";
  std::random_device random;
  std::string secret;
  for (int word = 0; word < 4; ++word) {
    for (uint32_t bits = random(), i = 0; i < 8; ++i, bits >>= 4) secret += digits[bits & 15];
  }
  return secret;
}

ChildRequest RequestFor(const NamedCheck& check, const ValidateContext& context,
                        const CheckLimits& limits, const ScratchFolder& scratch,
                        const std::string& secret) {
  ChildRequest request;
  request.program = ExecutablePath();
  request.args = {"validate",
                  "--plugin-dir",
                  context.pluginDir,
                  "--iterations",
                  std::to_string(context.iterations),
                  "--seed",
                  std::to_string(context.seed),
                  "--only",
                  check.id};
  // Its temporary files in the scratch folder, which goes even when the child is killed.
  request.environment = {
      {"TMPDIR", scratch.Path()}, {"TMP", scratch.Path()}, {"TEMP", scratch.Path()}};
  request.errorFile = scratch.File(kErrorFileName);
  request.timeoutSeconds = limits.timeoutSeconds;
  request.ownGroup = true;
  request.memoryLimitBytes = kSanitizerBuild ? 0 : uint64_t(limits.memoryMiB) << 20;
  request.resultOption = kResultChannelOption;
  request.resultLimit = kResultLimit;
  request.feedInput = [line = secret + "\n"](const ChildInputWriter& write) {
    return write(line.data(), line.size());
  };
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
    case ChildOutcome::End::kStopped:
      return "stopped";
    case ChildOutcome::End::kExited:
      break;
  }
  return "exited";
}

enum class Reported { kNothing, kResult, kOverMemory };

// What the child wrote to its channel: "SECRET VERDICT" on the first line and the detail
// after it, or "SECRET memory" when it ran out of memory. Anything else is no result.
Reported ReadResult(const std::string& data, const std::string& secret, CheckResult* result) {
  const size_t lineEnd = data.find('\n');
  const std::string line = data.substr(0, lineEnd);
  if (line.rfind(secret + " ", 0) != 0) return Reported::kNothing;
  const std::string word = line.substr(secret.size() + 1);
  if (word == kOverMemoryWord && lineEnd == std::string::npos) return Reported::kOverMemory;
  if (lineEnd == std::string::npos) return Reported::kNothing;
  for (const Verdict verdict : {Verdict::kPass, Verdict::kFail, Verdict::kSkip}) {
    if (word == VerdictName(verdict)) {
      *result = ResultOf(verdict, data.substr(lineEnd + 1));
      return Reported::kResult;
    }
  }
  return Reported::kNothing;
}

// A failure of the check's process: `reason`, then the last calls of `calls`, a line each.
CheckResult Broke(const std::string& reason, const std::vector<std::string>& calls) {
  CheckResult result = Fail(reason);
  result.broke = true;
  const std::string lastCalls = LastCallsText(calls, kCallsShown);
  if (!lastCalls.empty()) {
    result.detail += "; the last plug-in calls:\n" + lastCalls.substr(0, lastCalls.size() - 1);
  }
  return result;
}

CheckResult ChildResult(const ChildOutcome& outcome, const std::string& secret,
                        const CheckLimits& limits) {
  if (outcome.end == ChildOutcome::End::kStopped) {
    return NotRun("validate was stopped (signal " + std::to_string(outcome.code) +
                  ") while the check ran");
  }
  const ChannelRecords records = SplitCallTrail(outcome.result, secret);
  if (outcome.resultOverflowed) {
    return Broke("flooded: the check's process wrote more than " +
                     std::to_string(kResultLimit >> 20) + " MiB as its result",
                 records.calls);
  }
  CheckResult result;
  const Reported reported = ReadResult(records.rest, secret, &result);
  if (reported == Reported::kOverMemory) {
    return Broke("out of memory: the check's process went over its limit of " +
                     std::to_string(limits.memoryMiB) + " MiB",
                 records.calls);
  }
  const bool endedWell = outcome.end == ChildOutcome::End::kExited && outcome.code == 0;
  if (reported == Reported::kResult && endedWell) return result;
  std::string reason =
      std::string(EndWord(outcome.end)) + ": the check's process " + outcome.description;
  if (reported == Reported::kNothing)
    return Broke(reason + " before giving a result", records.calls);
  return Broke(reason + " after the check gave \"" + VerdictName(result.verdict) + ": " +
                   result.detail + "\"",
               records.calls);
}

// What the check's process wrote to `path`, its lines ended with LF as our own text streams
// end them (a Windows process writes CR LF); the file is removed.
std::string TakeOutput(const std::string& path) {
  std::string text;
  {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    for (std::istreambuf_iterator<char> at(file), end; at != end; ++at) {
      if (*at == '\n' && !text.empty() && text.back() == '\r') text.pop_back();
      text += *at;
    }
  }
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::u8path(path), ignored);
  return text;
}

// The child's channel and the record it sends when memory runs out, made before the check
// starts, as nothing can be allocated then.
intptr_t resultPipe = -1;
std::string overMemoryRecord;

// The call trail down the result channel, each record headed by the secret.
class TrailChannel final : public ByteSink {
 public:
  void Open(intptr_t pipe, std::string secret) {
    pipe_ = pipe;
    secret_ = std::move(secret);
  }
  void Write(std::string_view record) override {
    const std::string line = secret_ + std::string(record);
    WriteAllToPipe(pipe_, line.data(), line.size());
  }

 private:
  intptr_t pipe_ = -1;
  std::string secret_;
};
TrailChannel trailChannel;

[[noreturn]] void ReportOverMemory() {
  WriteAllToPipe(resultPipe, overMemoryRecord.data(), overMemoryRecord.size());
  std::_Exit(1);
}

// The secret the validator sends first on standard input: one line of hexadecimal digits.
bool ReadSecret(std::string* secret) {
  char c = 0;
  while (secret->size() <= 64 && std::cin.get(c) && c != '\n') *secret += c;
  return c == '\n' && !secret->empty() &&
         secret->find_first_not_of("0123456789abcdef") == std::string::npos;
}

int Refuse(const std::string& reason, std::ostream& err) {
  err << "ferrule-host validate: " << kResultChannelOption << ": " << reason << '\n';
  return kExitBadInput;
}

}  // namespace

CheckResult RunIsolatedCheck(const NamedCheck& check, const ValidateContext& context,
                             const CheckLimits& limits, const ScratchFolder& scratch) {
  const std::string secret = NewSecret();
  CheckResult result = ChildResult(
      RunChildProcess(RequestFor(check, context, limits, scratch, secret)), secret, limits);
  result.errorOutput = TakeOutput(scratch.File(kErrorFileName));
  return result;
}

int RunCheckAsChild(const ValidateOptions& options, const std::vector<NamedCheck>& checks,
                    const ValidateContext& context, std::ostream& err) {
  resultPipe = OpenResultPipe(options.resultChannel);
  if (resultPipe < 0) return Refuse("only validate's own child processes take it", err);
  std::string secret;
  if (!ReadSecret(&secret)) return Refuse("no secret on standard input", err);
  const NamedCheck* check = options.only.size() == 1 ? FindCheck(checks, options.only[0]) : nullptr;
  if (check == nullptr) return Refuse("no single known check given with --only", err);
  overMemoryRecord = secret + " " + kOverMemoryWord;
  std::set_new_handler(ReportOverMemory);
  EndAtOnceOnCrash();
  trailChannel.Open(resultPipe, secret);
  SendCallTrailTo(&trailChannel);
  const CheckResult result = check->run(context);
  const std::string record = secret + " " + VerdictName(result.verdict) + "\n" + result.detail;
  return WriteAllToPipe(resultPipe, record.data(), record.size()) ? 0 : 1;
}

}  // namespace ferrule_host
