#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// The spawn's file actions: standard input from `input`, standard output to our standard
// error or to /dev/null.
class Redirections {
 public:
  Redirections(int input, bool discardOutput) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    if (discardOutput) {
      posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions_, STDERR_FILENO, STDOUT_FILENO);
    }
  }
  ~Redirections() { posix_spawn_file_actions_destroy(&actions_); }
  Redirections(const Redirections&) = delete;
  Redirections& operator=(const Redirections&) = delete;
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Writes all of `size` bytes to `fd`; false when the reader went away.
bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t written = write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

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
  const bool fed =
      request.feedInput([fd](const char* data, size_t size) { return WriteAll(fd, data, size); });
  feedEnd->Reset();
  return fed;
}

// Milliseconds from now to `deadline`, rounded up, as poll takes them (0 when past).
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return int(std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
}

// Waits for `pid` on a process descriptor, which wakes the moment it ends: true and its
// status in `status` when it ended, false at `deadline`; nullopt when the system gives no
// such descriptor.
std::optional<bool> WaitOnDescriptor(pid_t pid, std::chrono::steady_clock::time_point deadline,
                                     int* status) {
  const Descriptor process(int(syscall(SYS_pidfd_open, pid, 0)));
  if (process.Get() < 0) return std::nullopt;
  for (;;) {
    pollfd entry = {process.Get(), POLLIN, 0};
    const int ready = poll(&entry, 1, MillisecondsUntil(deadline));
    if (ready > 0) {
      while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
      }
      return true;  // ended (or not ours to wait for any more)
    }
    if (ready == 0 && std::chrono::steady_clock::now() >= deadline) return false;
    if (ready < 0 && errno != EINTR) return std::nullopt;
  }
}

// Waits for `pid` until `deadline`; true and its status in `status` when it ended. Without
// process descriptors it polls, at most 20 ms apart.
bool WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int* status) {
  if (const std::optional<bool> ended = WaitOnDescriptor(pid, deadline, status)) return *ended;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const pid_t ended = waitpid(pid, status, WNOHANG);
    if (ended == pid) return true;
    if (ended < 0 && errno != EINTR) return true;  // not ours to wait for any more
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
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

// Waits for the child's end until `deadline`; its outcome, the child killed when it ran over.
ChildOutcome AwaitChild(pid_t pid, std::chrono::steady_clock::time_point deadline,
                        double timeoutSeconds) {
  int status = 0;
  if (WaitUntil(pid, deadline, &status)) return OutcomeOf(status);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return TimedOutOutcome(timeoutSeconds);
}

ChildOutcome NotStarted(const std::string& program, int error) {
  return NotStartedOutcome(program, strerror(error));
}

}  // namespace

ChildOutcome RunChildProcess(const ChildRequest& request) {
  std::vector<std::string> words = {request.program};
  words.insert(words.end(), request.args.begin(), request.args.end());
  std::vector<std::string> environment = ChildEnvironment(request);
  const std::vector<char*> argv = ArgumentVector(words);
  const std::vector<char*> envp = ArgumentVector(environment);

  Descriptor input;
  Descriptor feedEnd;
  if (!OpenInput(request, &input, &feedEnd)) return NotStarted(request.program, errno);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(request.timeoutSeconds));
  pid_t pid = 0;
  const int spawnError = posix_spawnp(&pid, request.program.c_str(),
                                      Redirections(input.Get(), request.discardOutput).Get(),
                                      nullptr, argv.data(), envp.data());
  if (spawnError != 0) return NotStarted(request.program, spawnError);
  input.Reset();
  const bool fed = Feed(request, &feedEnd);
  ChildOutcome outcome = AwaitChild(pid, deadline, request.timeoutSeconds);
  outcome.inputFed = fed;
  return outcome;
}

}  // namespace ferrule_host
