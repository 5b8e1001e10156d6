#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "loader/platform/wide_text.h"
#include "process/child_outcome.h"
#include "process/child_process.h"
#include "process/result_channel.h"
#include "process/stop_request.h"
#include "process/stop_wait.h"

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

// An inheritable handle on the NUL device, for reading or writing, or on a file; closed when
// it goes.
class InheritableFile {
 public:
  explicit InheritableFile(DWORD access) : InheritableFile(L"NUL", access, OPEN_EXISTING) {}
  // The file `path`, made anew, for writing.
  explicit InheritableFile(const std::string& path)
      : InheritableFile(WideFromUtf8(path).c_str(), GENERIC_WRITE, CREATE_ALWAYS) {}
  InheritableFile(const wchar_t* path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    handle_ = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          disposition, 0, nullptr);
  }
  ~InheritableFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  InheritableFile(const InheritableFile&) = delete;
  InheritableFile& operator=(const InheritableFile&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The pipe a feeder writes the child's input into: the read end inherited by the child, the
// write end kept (not inherited); both null when the pipe could not be made, both closed when
// it goes.
class InputPipe {
 public:
  InputPipe() {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(&read_, &write_, &inheritable, 0)) return;
    SetHandleInformation(write_, HANDLE_FLAG_INHERIT, 0);
  }
  ~InputPipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;
  HANDLE ReadEnd() const { return read_; }
  void CloseReadEnd() { Close(&read_); }
  void CloseWriteEnd() { Close(&write_); }
  bool Write(const char* data, size_t size) {
    return WriteAllToPipe(reinterpret_cast<intptr_t>(write_), data, size);
  }

 private:
  static void Close(HANDLE* handle) {
    if (*handle != nullptr) CloseHandle(*handle);
    *handle = nullptr;
  }
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

// The application name CreateProcess takes: the program's path, or null for a name without
// a folder, which it then searches in PATH.
std::optional<std::wstring> ApplicationName(const std::string& program) {
  if (program.find_first_of("/\\") == std::string::npos) return std::nullopt;
  return WideFromUtf8(program);
}

// A job object the child runs in, killed (with every process in it) when the object goes;
// with a memory limit for each of its processes when one is asked. Null when none is asked
// for or none could be made.
class ChildJob {
 public:
  explicit ChildJob(const ChildRequest& request) {
    if (!request.ownGroup && request.memoryLimitBytes == 0) return;
    job_ = CreateJobObjectW(nullptr, nullptr);
    if (job_ == nullptr) return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (request.memoryLimitBytes != 0) {
      limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
      limits.ProcessMemoryLimit = SIZE_T(request.memoryLimitBytes);
    }
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  ~ChildJob() {
    if (job_ == nullptr) return;
    TerminateJobObject(job_, 1);
    CloseHandle(job_);
  }
  ChildJob(const ChildJob&) = delete;
  ChildJob& operator=(const ChildJob&) = delete;
  bool Wanted(const ChildRequest& request) const {
    return request.ownGroup || request.memoryLimitBytes != 0;
  }
  HANDLE Get() const { return job_; }

 private:
  HANDLE job_ = nullptr;
};

// A result channel: a pipe whose write end the child inherits, read on a thread of its own
// up to the request's limit (then the read end is closed, so that a child that floods it
// fails its writes).
class ResultChannel {
 public:
  explicit ResultChannel(size_t limit) : limit_(limit) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(&read_, &write_, &inheritable, 0)) return;
    SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
  }
  ~ResultChannel() {
    CloseWriteEnd();
    if (reader_.joinable()) reader_.join();
    if (read_ != nullptr) CloseHandle(read_);
  }
  ResultChannel(const ResultChannel&) = delete;
  ResultChannel& operator=(const ResultChannel&) = delete;
  HANDLE WriteEnd() const { return write_; }
  // After the child started: our write end closed, the reading begun.
  void StartReading() {
    CloseWriteEnd();
    reader_ = std::thread([this] { ReadToEnd(); });
  }
  // After every writer is gone: what was read.
  void MoveInto(ChildOutcome* outcome) {
    if (reader_.joinable()) reader_.join();
    outcome->result = std::move(data_);
    outcome->resultOverflowed = overflowed_;
  }

 private:
  void CloseWriteEnd() {
    if (write_ != nullptr) CloseHandle(write_);
    write_ = nullptr;
  }
  void ReadToEnd() {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      const size_t room = limit_ - std::min(limit_, data_.size());
      data_.append(buffer, std::min<size_t>(room, got));
      if (got > room) {
        overflowed_ = true;
        break;
      }
    }
    CloseHandle(read_);
    read_ = nullptr;
  }

  size_t limit_;
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
  std::thread reader_;
  std::string data_;
  bool overflowed_ = false;
};

// The request's arguments and, with a result channel, its option and the write end's handle.
std::wstring CommandLineWith(const ChildRequest& request, const ResultChannel* result) {
  std::wstring line = CommandLineOf(request);
  if (result == nullptr) return line;
  const auto handle = reinterpret_cast<uintptr_t>(result->WriteEnd());
  return line + L" " + QuotedWord(WideFromUtf8(request.resultOption)) + L" " +
         std::to_wstring(handle);
}

// Waits for the child's end until the time limit or a stop; its outcome, the child killed
// when it ran over or was stopped (the job, when it has one, is killed when it goes).
ChildOutcome AwaitChild(HANDLE process, double timeoutSeconds) {
  const HANDLE stop = static_cast<HANDLE>(StopRequestEvent());
  const HANDLE waits[] = {process, stop};
  const DWORD woke =
      WaitForMultipleObjects(stop != nullptr ? 2 : 1, waits, FALSE, DWORD(timeoutSeconds * 1000));
  if (woke == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return OutcomeOf(code);
  }
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  if (woke == WAIT_OBJECT_0 + 1) return StoppedOutcome(StopSignal());
  return TimedOutOutcome(timeoutSeconds);
}

// Starts the request's program, suspended, with the given standard handles; 0, or the error
// that CreateProcess gave.
DWORD StartChild(const ChildRequest& request, const ResultChannel* result, STARTUPINFOW& startup,
                 PROCESS_INFORMATION* process) {
  std::wstring commandLine = CommandLineWith(request, result);
  const std::optional<std::wstring> application = ApplicationName(request.program);
  const EnvironmentOverride environment(request.environment);
  // No error boxes in the child (it inherits the mode): a crash ends it with its code.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  // An own group also keeps Ctrl+C from the child: the stop request ends it, as on POSIX.
  const DWORD flags = CREATE_SUSPENDED | (request.ownGroup ? CREATE_NEW_PROCESS_GROUP : 0);
  const BOOL started =
      CreateProcessW(application ? application->c_str() : nullptr, commandLine.data(), nullptr,
                     nullptr, TRUE, flags, nullptr, nullptr, &startup, process);
  const DWORD error = started ? 0 : GetLastError();
  SetErrorMode(previousMode);
  return error;
}

// Puts the suspended child in `job` (when one is wanted) and lets it run; 0, or the error
// that kept it out of the job (the child then killed).
DWORD LetChildRun(const ChildRequest& request, const ChildJob& job,
                  const PROCESS_INFORMATION& process) {
  if (job.Wanted(request) &&
      (job.Get() == nullptr || !AssignProcessToJobObject(job.Get(), process.hProcess))) {
    const DWORD error = GetLastError();
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    return error;
  }
  ResumeThread(process.hThread);
  return 0;
}

// Feeds the started child through `input` (none: nothing to feed) and ends its input.
bool FeedChild(const ChildRequest& request, std::optional<InputPipe>& input) {
  if (!input) return true;
  input->CloseReadEnd();
  const bool fed = request.feedInput(
      [&input](const char* data, size_t size) { return input->Write(data, size); });
  input->CloseWriteEnd();
  return fed;
}

}  // namespace

ChildOutcome RunChildProcess(const ChildRequest& request) {
  const InheritableStandardError error;
  const InheritableFile nothingIn(GENERIC_READ);
  const InheritableFile nothingOut(GENERIC_WRITE);
  std::optional<InheritableFile> errorFile;
  if (!request.errorFile.empty()) errorFile.emplace(request.errorFile);
  const HANDLE errorOut =
      errorFile && errorFile->Get() != INVALID_HANDLE_VALUE ? errorFile->Get() : error.Get();
  std::optional<InputPipe> input;
  if (request.feedInput) {
    input.emplace();
    if (input->ReadEnd() == nullptr) {
      return NotStartedOutcome(request.program,
                               "no pipe for its input: error " + std::to_string(GetLastError()));
    }
  }
  std::optional<ResultChannel> result;
  if (!request.resultOption.empty()) {
    result.emplace(request.resultLimit);
    if (result->WriteEnd() == nullptr) {
      return NotStartedOutcome(request.program,
                               "no pipe for its result: error " + std::to_string(GetLastError()));
    }
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input ? input->ReadEnd() : nothingIn.Get();
  startup.hStdOutput = request.discardOutput ? nothingOut.Get() : errorOut;
  startup.hStdError = errorOut;
  PROCESS_INFORMATION process = {};
  ChildOutcome outcome;
  {
    const ChildJob job(request);
    DWORD startError = StartChild(request, result ? &*result : nullptr, startup, &process);
    if (startError == 0) {
      startError = LetChildRun(request, job, process);
      CloseHandle(process.hThread);
    }
    if (startError != 0) {
      if (process.hProcess != nullptr) CloseHandle(process.hProcess);
      return NotStartedOutcome(request.program, "error " + std::to_string(startError));
    }
    if (result) result->StartReading();
    const bool fed = FeedChild(request, input);
    outcome = AwaitChild(process.hProcess, request.timeoutSeconds);
    CloseHandle(process.hProcess);
    outcome.inputFed = fed;
  }  // the job goes: every process left in it is killed, and the channel's writers with them
  if (result) result->MoveInto(&outcome);
  return outcome;
}

}  // namespace ferrule_host
