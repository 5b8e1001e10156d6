#include <windows.h>

#include <cstdio>
#include <optional>

#include "loader/platform/wide_text.h"
#include "process/child_outcome.h"
#include "process/child_process.h"

namespace ferrule_host {

namespace {

// `word` quoted for a command line as the C runtime splits it again: in quotes, with the
// backslashes before a quote (and before the closing one) doubled and the quote escaped.
std::wstring QuotedWord(const std::wstring& word) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring CommandLineOf(const ChildRequest& request) {
  std::wstring line = QuotedWord(WideFromUtf8(request.program));
  for (const std::string& arg : request.args) line += L" " + QuotedWord(WideFromUtf8(arg));
  return line;
}

// Sets variables of our environment for the time of a CreateProcess, which the child
// inherits, and puts the old values back when it goes.
class EnvironmentOverride {
 public:
  explicit EnvironmentOverride(const std::vector<std::pair<std::string, std::string>>& variables) {
    for (const auto& [name, value] : variables) {
      const std::wstring wideName = WideFromUtf8(name);
      saved_.push_back({wideName, Current(wideName)});
      SetEnvironmentVariableW(wideName.c_str(), WideFromUtf8(value).c_str());
    }
  }
  ~EnvironmentOverride() {
    for (const auto& [name, value] : saved_) {
      SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  static std::optional<std::wstring> Current(const std::wstring& name) {
    const DWORD length = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), length));
    return value;
  }

  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// An inheritable copy of our standard error (null when we have none), closed when it goes.
class InheritableStandardError {
 public:
  InheritableStandardError() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DuplicateHandle(GetCurrentProcess(), error, GetCurrentProcess(), &handle_, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
  }
  ~InheritableStandardError() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  InheritableStandardError(const InheritableStandardError&) = delete;
  InheritableStandardError& operator=(const InheritableStandardError&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// A few exception codes a crashing plug-in gives, by name.
const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer division by zero";
    case EXCEPTION_BREAKPOINT:
      return "breakpoint";
    case EXCEPTION_IN_PAGE_ERROR:
      return "in-page error";
    case 0xC0000409:
      return "stack buffer overrun or fast fail";
    default:
      return "unknown exception";
  }
}

ChildOutcome OutcomeOf(DWORD code) {
  // Exit codes with the top bit set are exception codes (NTSTATUS warnings and errors).
  if ((code & 0x80000000u) == 0) return ExitedOutcome(long(code));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kCrashed;
  outcome.code = long(code);
  outcome.description =
      std::string("ended with exception ") + hex + " (" + ExceptionName(code) + ")";
  return outcome;
}

}  // namespace

ChildOutcome RunChildProcess(const ChildRequest& request) {
  const InheritableStandardError error;
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inheritable, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = error.Get();
  startup.hStdError = error.Get();
  PROCESS_INFORMATION process = {};
  std::wstring commandLine = CommandLineOf(request);
  BOOL started = FALSE;
  {
    const EnvironmentOverride environment(request.environment);
    // No error boxes in the child (it inherits the mode): a crash ends it with its code.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    started = CreateProcessW(WideFromUtf8(request.program).c_str(), commandLine.data(), nullptr,
                             nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetErrorMode(previousMode);
  }
  const DWORD startError = GetLastError();
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  if (!started) return NotStartedOutcome(request.program, "error " + std::to_string(startError));
  CloseHandle(process.hThread);
  ChildOutcome outcome;
  if (WaitForSingleObject(process.hProcess, DWORD(request.timeoutSeconds * 1000)) ==
      WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome = OutcomeOf(code);
  } else {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    outcome = TimedOutOutcome(request.timeoutSeconds);
  }
  CloseHandle(process.hProcess);
  return outcome;
}

}  // namespace ferrule_host
