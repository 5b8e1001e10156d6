#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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

// In the child after fork: empty input, both outputs to our standard error, then the program.
// When exec fails, its errno goes down `report` (closed on a successful exec).
[[noreturn]] void ExecChild(const std::vector<char*>& argv, const std::vector<char*>& envp,
                            int report) {
  const int nothing = open("/dev/null", O_RDONLY);
  if (nothing >= 0) dup2(nothing, STDIN_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  execve(argv[0], argv.data(), envp.data());
  const int error = errno;
  if (write(report, &error, sizeof error) < 0) {
    // Nothing more can be said: the parent sees a child that ended without exec.
  }
  _exit(127);
}

// The exec error the child sent down `report`, or 0 when exec succeeded.
int ExecError(int report) {
  int error = 0;
  ssize_t got = 0;
  do {
    got = read(report, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == sizeof error ? error : 0;
}

// Waits for `pid` until `deadline`; true and its status in `status` when it ended.
bool WaitUntil(pid_t pid, std::chrono::steady_clock::time_point deadline, int* status) {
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

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return NotStarted(request.program, errno);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(request.timeoutSeconds));
  const pid_t pid = fork();
  if (pid == 0) ExecChild(argv, envp, report[1]);
  const int forkError = errno;
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return NotStarted(request.program, forkError);
  }
  const int execError = ExecError(report[0]);
  close(report[0]);
  int status = 0;
  if (execError != 0) {
    waitpid(pid, &status, 0);
    return NotStarted(request.program, execError);
  }
  if (WaitUntil(pid, deadline, &status)) return OutcomeOf(status);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return TimedOutOutcome(request.timeoutSeconds);
}

}  // namespace ferrule_host
