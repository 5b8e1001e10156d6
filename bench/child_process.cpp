/*
 * Starts a child with posix_spawnp, feeds it if asked, waits for it and turns the outcome into an
 * error text. RunChild keeps a strict order: spawn, close its own read end, feed, close the write
 * end, wait. Descriptor closes whatever is still open on each early return, and Redirections needs
 * to live only for the spawn call.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

std::string DescribeExit(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return "stopped";
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // A negative value means no descriptor is held. The old one is closed first, so never pass the
  // descriptor already held.
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The spawn's file actions: standard input from `input`, standard output to /dev/null.
class Redirections {
 public:
  explicit Redirections(int input) {
    posix_spawn_file_actions_init(&actions_);
    // The duplicate on standard input does not inherit close-on-exec, so it survives while the
    // O_CLOEXEC originals vanish at exec.
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ~Redirections() { posix_spawn_file_actions_destroy(&actions_); }
  Redirections(const Redirections&) = delete;
  Redirections& operator=(const Redirections&) = delete;
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildExit RunChild(const std::vector<std::string>& argv, const InputFeeder& feed) {
  const std::string& program = argv.at(0);
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which outlive the spawn.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  Descriptor input;
  Descriptor feedEnd;
  if (feed) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {"pipe: " + std::string(std::strerror(errno))};
    input.Reset(fds[0]);
    feedEnd.Reset(fds[1]);
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading makes the write fail instead
  } else {
    input.Reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
  }
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program.c_str(), Redirections(input.Get()).Get(),
                                   nullptr, args.data(), environ);
  if (spawned != 0) return {program + ": " + std::strerror(spawned)};
  // With this read end open, a write after the child's exit would fill the pipe and block instead
  // of failing.
  input.Reset();
  const bool fed = !feed || feed(feedEnd.Get());
  // This must come before waitpid: a child reading to the end would otherwise never exit.
  feedEnd.Reset();  // end of input
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The exit status is reported first, since a child that dies early also makes the feeder fail.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {program + ": " + DescribeExit(status)};
  if (!fed) return {program + " stopped reading its input"};
  return {};
}
