#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include "process/child_outcome.h"
#include "process/child_process.h"
#include "process/result_channel.h"
#include "process/stop_request.h"
#include "process/stop_wait.h"

extern char** environ;

namespace ferrule_host {

namespace {

// Pointers to the strings of `words`, null-terminated, as exec takes them.
std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
  std::vector<char*> vector;
  for (std::string& word : words) vector.push_back(word.data());
  vector.push_back(nullptr);
  return vector;
}

// Our environment with the request's variables set over it, as "NAME=value" words.
std::vector<std::string> ChildEnvironment(const ChildRequest& request) {
  std::vector<std::string> words;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string word = *entry;
    bool replaced = false;
    for (const auto& [name, value] : request.environment) {
      replaced = replaced || word.rfind(name + "=", 0) == 0;
    }
    if (!replaced) words.push_back(word);
  }
  for (const auto& [name, value] : request.environment) words.push_back(name + "=" + value);
  return words;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The descriptor number a child finds its result channel's write end at.
constexpr int kChildResultDescriptor = 3;

// The spawn's file actions: standard input from `input`, standard error to the request's
// error file or ours, standard output there too or to /dev/null, the result channel (when
// `result` is one) as kChildResultDescriptor.
class Redirections {
 public:
  Redirections(int input, const ChildRequest& request, int result) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    if (!request.errorFile.empty()) {
      posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, request.errorFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (request.discardOutput) {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions_, STDERR_FILENO, STDOUT_FILENO);
    }
    if (result >= 0) posix_spawn_file_actions_adddup2(&actions_, result, kChildResultDescriptor);
  }
  ~Redirections() { posix_spawn_file_actions_destroy(&actions_); }
  Redirections(const Redirections&) = delete;
  Redirections& operator=(const Redirections&) = delete;
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The spawn's attributes: the child leads a new process group when `ownGroup`.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool ownGroup) {
    posix_spawnattr_init(&attributes_);
    if (!ownGroup) return;
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The child's standard input: /dev/null, or the read end of a pipe whose write end
// (`feedEnd`) the feeder writes. false when neither could be had.
bool OpenInput(const ChildRequest& request, Descriptor* input, Descriptor* feedEnd) {
  if (!request.feedInput) {
    input->Reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
    return input->Get() >= 0;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  input->Reset(fds[0]);
  feedEnd->Reset(fds[1]);
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading makes the write fail instead
  return true;
}

// Feeds the child through `feedEnd` and closes it (the end of the child's input).
bool Feed(const ChildRequest& request, Descriptor* feedEnd) {
  if (!request.feedInput) return true;
  const int fd = feedEnd->Get();
  const bool fed = request.feedInput(
      [fd](const char* data, size_t size) { return WriteAllToPipe(fd, data, size); });
  feedEnd->Reset();
  return fed;
}

// Milliseconds from now to `deadline`, rounded up, as poll takes them (0 when past).
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return int(std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
}

// The read end of a result channel: what the child writes, kept up to a limit. Past the
// limit the end is closed, so that a child that floods it fails its writes.
class ResultChannel {
 public:
  ResultChannel(int readEnd, size_t limit) : fd_(readEnd), limit_(limit) {}
  int Get() const { return fd_.Get(); }
  // Reads what is there without waiting; closes the end at its end or past the limit.
  void ReadAvailable() {
    char buffer[65536];
    while (fd_.Get() >= 0) {
      const ssize_t got = read(fd_.Get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      if (got <= 0) return fd_.Reset();
      const size_t room = limit_ - std::min(limit_, data_.size());
      data_.append(buffer, std::min(room, size_t(got)));
      if (size_t(got) > room) {
        overflowed_ = true;
        return fd_.Reset();
      }
    }
  }
  void MoveInto(ChildOutcome* outcome) {
    outcome->result = std::move(data_);
    outcome->resultOverflowed = overflowed_;
  }

 private:
  Descriptor fd_;
  size_t limit_;
  std::string data_;
  bool overflowed_ = false;
};

// True once `pid` has ended (or is not ours to wait for); it is left to be reaped, so that
// its number, which is also its group's, cannot be taken by another process meanwhile.
bool HasEnded(pid_t pid) {
  siginfo_t info = {};
  if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
  return info.si_pid == pid;
}

enum class Wait { kEnded, kTimedOut, kStopped };

// Waits until the child ends, `deadline` passes or a stop is asked, reading its result
// channel meanwhile. A process descriptor wakes the wait the moment the child ends; without
// one it looks again at most 20 ms later.
Wait AwaitEnd(pid_t pid, std::chrono::steady_clock::time_point deadline, ResultChannel* result) {
  const Descriptor process(int(syscall(SYS_pidfd_open, pid, 0)));
  for (;;) {
    if (HasEnded(pid)) return Wait::kEnded;
    if (StopSignal() != 0) return Wait::kStopped;
    if (std::chrono::steady_clock::now() >= deadline) return Wait::kTimedOut;
    pollfd entries[] = {{process.Get(), POLLIN, 0},
                        {StopRequestDescriptor(), POLLIN, 0},
                        {result ? result->Get() : -1, POLLIN, 0}};
    const int wait = process.Get() >= 0 ? MillisecondsUntil(deadline)
                                        : std::min(MillisecondsUntil(deadline), 20);
    if (poll(entries, 3, wait) > 0 && result != nullptr) result->ReadAvailable();
  }
}

// Kills every process of the group `group` and reaps those that are ours, until none is
// left or, for one the system cannot end at once, a few seconds have passed.
void EndGroup(pid_t group) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (kill(-group, SIGKILL) == 0 && std::chrono::steady_clock::now() < giveUp) {
    while (waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The group's orphans become our children (Linux), so that EndGroup can reap them instead of
// leaving them to a first process that may never do so.
void AdoptOrphans() {
#ifdef PR_SET_CHILD_SUBREAPER
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

ChildOutcome OutcomeOf(int status) {
  if (!WIFSIGNALED(status)) return ExitedOutcome(WEXITSTATUS(status));
  ChildOutcome outcome;
  outcome.end = ChildOutcome::End::kCrashed;
  outcome.code = WTERMSIG(status);
  outcome.description = "was killed by signal " + std::to_string(outcome.code) + " (" +
                        strsignal(int(outcome.code)) + ")";
  return outcome;
}

// Waits for the child's end until `deadline` or a stop; its outcome, the child (and with
// request.ownGroup, its whole group) killed and reaped.
ChildOutcome AwaitChild(pid_t pid, std::chrono::steady_clock::time_point deadline,
                        const ChildRequest& request, ResultChannel* result) {
  const Wait wait = AwaitEnd(pid, deadline, result);
  if (wait != Wait::kEnded) kill(request.ownGroup ? -pid : pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (request.ownGroup) EndGroup(pid);
  if (wait == Wait::kTimedOut) return TimedOutOutcome(request.timeoutSeconds);
  if (wait == Wait::kStopped) return StoppedOutcome(StopSignal());
  return OutcomeOf(status);
}

// Limits the address space of the just started `pid`; false when it cannot be limited.
bool LimitMemory(pid_t pid, uint64_t bytes) {
  if (bytes == 0) return true;
  const rlimit limit = {rlim_t(bytes), rlim_t(bytes)};
  return prlimit(pid, RLIMIT_AS, &limit, nullptr) == 0;
}

ChildOutcome NotStarted(const std::string& program, int error) {
  return NotStartedOutcome(program, strerror(error));
}

// A new result channel for the request: its read end, and its write end at a descriptor
// above the standard ones (so that the child's redirections cannot overwrite it). Neither
// when the request asks for none; false when it cannot be made.
bool OpenResultChannel(const ChildRequest& request, std::optional<ResultChannel>* channel,
                       Descriptor* writeEnd) {
  if (request.resultOption.empty()) return true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  channel->emplace(fds[0], request.resultLimit);
  writeEnd->Reset(fcntl(fds[1], F_DUPFD_CLOEXEC, 10));
  close(fds[1]);
  return writeEnd->Get() >= 0 && fcntl(fds[0], F_SETFL, O_NONBLOCK) == 0;
}

// The program's name and the request's arguments, with the result channel's.
std::vector<std::string> CommandWords(const ChildRequest& request) {
  std::vector<std::string> words = {request.program};
  words.insert(words.end(), request.args.begin(), request.args.end());
  if (!request.resultOption.empty()) {
    words.insert(words.end(), {request.resultOption, std::to_string(kChildResultDescriptor)});
  }
  return words;
}

}  // namespace

ChildOutcome RunChildProcess(const ChildRequest& request) {
  std::vector<std::string> words = CommandWords(request);
  std::vector<std::string> environment = ChildEnvironment(request);
  const std::vector<char*> argv = ArgumentVector(words);
  const std::vector<char*> envp = ArgumentVector(environment);

  Descriptor input;
  Descriptor feedEnd;
  std::optional<ResultChannel> result;
  Descriptor resultEnd;
  if (!OpenInput(request, &input, &feedEnd) || !OpenResultChannel(request, &result, &resultEnd)) {
    return NotStarted(request.program, errno);
  }
  if (request.ownGroup) AdoptOrphans();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(request.timeoutSeconds));
  pid_t pid = 0;
  const int spawnError = posix_spawnp(
      &pid, request.program.c_str(), Redirections(input.Get(), request, resultEnd.Get()).Get(),
      SpawnAttributes(request.ownGroup).Get(), argv.data(), envp.data());
  if (spawnError != 0) return NotStarted(request.program, spawnError);
  if (!LimitMemory(pid, request.memoryLimitBytes)) {
    const int error = errno;
    AwaitChild(pid, std::chrono::steady_clock::now(), request, nullptr);  // kills and reaps it
    return NotStarted(request.program, error);
  }
  input.Reset();
  resultEnd.Reset();
  const bool fed = Feed(request, &feedEnd);
  ChildOutcome outcome = AwaitChild(pid, deadline, request, result ? &*result : nullptr);
  outcome.inputFed = fed;
  if (result) {
    result->ReadAvailable();
    result->MoveInto(&outcome);
  }
  return outcome;
}

}  // namespace ferrule_host
